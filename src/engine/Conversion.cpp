/*
 * Builds the translated texts shown for a batch's files and does the work due once before the
 * first of them. The text functions keep no state. startBatch runs its steps in order, and a
 * problem with the log ends up as text in BatchStart instead of stopping the batch.
 */
#include "engine/Conversion.h"

#include "base/VisibleText.h"
#include "engine/ConversionLog.h"
#include "platform/OwnFileRecord.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>

namespace Conversion {

QString statusWord(FileOutcome::Kind kind) {
    switch (kind) {
    case FileOutcome::Kind::Done:
        return QCoreApplication::translate("Conversion", "Done.");
    case FileOutcome::Kind::Aborted:
        return QCoreApplication::translate("Conversion", "Aborted.");
    case FileOutcome::Kind::Skipped: // the user skipped it while it ran
        return QCoreApplication::translate("Conversion", "Skipped.");
    case FileOutcome::Kind::Failed:
        break;
    }
    // Failed leaves the switch to get here, as would a value outside the enumerators.
    return QCoreApplication::translate("Conversion", "Failed.");
}

QString convertErrorText(const QString& description) {
    return QCoreApplication::translate("Conversion", "Convert video error: %1").arg(description);
}

QString convertingLine(const VideoInfo& video) {
    return QCoreApplication::translate("Conversion", "Converting %1 ... ")
        .arg(VisibleText::shown(video.fileName()));
}

BatchStart startBatch(const QString& outputFolderText, const BatchInputs& inputs, bool clearLog) {
    BatchStart begun;
    if (clearLog) {
        // Success also covers a missing log, a foreign one and one another copy holds, so an empty
        // clearFailure does not prove the log is gone.
        if (const Outcome cleared = ConversionLog::clearLog(outputFolderText, inputs); !cleared)
            begun.clearFailure = cleared.reason();
    }
    // Matches by device and inode, so an input is recognised under another path too.
    removeOwnLeftovers([&inputs](const FileIdentity& file) { return inputs.contains(file); });
    // Asked after the clearing: a log just deleted gives an empty reason and no notice.
    const QString notOwn = ConversionLog::notOwnLog(outputFolderText, inputs);
    if (!notOwn.isEmpty())
        begun.notice = QCoreApplication::translate(
                           "Conversion",
                           "No conversion log is kept in this batch: %1, so it is left as it is.")
                           .arg(notOwn);
    return begun;
}

} // namespace Conversion
