#pragma once

#include "conversion/clsVideoInfo.h"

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
    QString reason;     // for Failed; may be empty when nothing more is known
};

// What a batch did, file by file in list order.
struct BatchResult {
    // False when there was nothing to convert and no batch ran.
    bool started = false;
    bool aborted = false;
    QList<FileOutcome> files;

    qsizetype count(FileOutcome::Kind kind) const;
    // Every file of the list was converted.
    bool allDone() const { return started && count(FileOutcome::Kind::Done) == files.size(); }
};
