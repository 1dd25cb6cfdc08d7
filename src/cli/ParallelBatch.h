#pragma once

#include "conversion/BatchResult.h"
#include "conversion/VideoInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class InterruptWatcher;

// A batch split among quorvane-cli processes that each convert one file as a part of it.
struct PartsRequest {
    QString outputFolder;      // absolute, made
    QStringList partArguments; // destination, preset, output folder and overwrite options
    int jobs = 2;              // files converted at once
    qsizetype rejected = 0;    // files given that could not be loaded
};

// Converts videos as one batch, up to request.jobs files at once, each by a quorvane-cli of its
// own: a child of this process that dies with it and is told the whole batch's files, so that
// no output lands on any of them. Each file's lines go to standard error whole once the file
// has ended (on a terminal a live line tells how far the batch is); then the summary, as the
// sequential batch gives them. The batch is counted, and the output folder tidied, once. A
// signal is passed on to the running parts, which abort their files; files not started are
// skipped. Returns how each file ended, in list order; nothing, after saying why, when no part
// could be started (the temporary folder cannot hold the list of files).
std::optional<BatchResult> convertInParts(const QList<VideoInfoPtr>& videos,
                                          const PartsRequest& request, InterruptWatcher& interrupt);
