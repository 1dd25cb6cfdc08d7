#pragma once

#include "probe/VideoInfo.h"

#include <QList>
#include <QString>

// How one file of a batch ended.
struct FileOutcome {
    enum class Kind {
        Done,    // converted; the output is at outputPath
        Failed,  // reason says why
        Aborted, // the user stopped the batch during this file
        Skipped, // the batch stopped before this file
    };

    VideoInfoPtr video;
    Kind kind = Kind::Skipped;
    QString outputPath; // empty when no name was chosen
    QString reason;     // for Failed: why, in the words shown under its status line
};

// What a batch did, file by file in list order.
struct BatchResult {
    // False when there was nothing to convert and no batch ran.
    bool started = false;
    bool aborted = false;
    QList<FileOutcome> files;
    // Files given that could not be loaded (before the batch or while it ran).
    qsizetype rejected = 0;

    qsizetype count(FileOutcome::Kind kind) const;
    // Every file of the list was converted.
    bool allDone() const { return started && count(FileOutcome::Kind::Done) == files.size(); }
};

// The batch's last line: "All files converted." when every file given was converted, else how
// many were, then those that failed, were aborted, were skipped after an abort or were
// rejected before the batch ("2 of 3 files converted, 1 failed.").
QString batchSummary(const BatchResult& result, qsizetype rejected = 0);
