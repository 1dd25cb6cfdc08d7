#include "conversion/CheckedConversion.h"

#include "base/FileIdentity.h"
#include "conversion/BatchHost.h"
#include "conversion/BatchRun.h"
#include "conversion/EncoderReport.h"
#include "conversion/FailureReason.h"
#include "conversion/StagedOutput.h"
#include "conversion/modConvert.h"

#include <QCoreApplication>

namespace modConvert {

namespace {

// Gives the checked output its name. Without overwriting, a name taken while the file was
// converting moves it on to the next free name; with it, only a folder there does.
bool moveIntoPlace(StagedOutput& staged, FileOutcome& outcome, const BatchRun& run, bool overwrite,
                   QString& reason) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString error;
        const RenameResult result = staged.moveTo(outcome.outputPath, overwrite, &error);
        if (result == RenameResult::Done)
            return true;
        if (result == RenameResult::Failed && !isRealFolder(outcome.outputPath)) {
            reason = failureReason::cannotName(error);
            return false;
        }
        outcome.outputPath = getOutputPath(outcome.video->filePath, run.host.outputFolderText(),
                                           *run.CurrentPreset, overwrite, run.Inputs);
    }
    reason =
        failureReason::cannotName(QCoreApplication::translate("modConvert", "every name is taken"));
    return false;
}

} // namespace

bool convertChecked(BatchRun& run, FileOutcome& outcome, QString& reason) {
    const clsVideoInfo& video = *outcome.video;
    const bool overwrite = run.host.overwriteExisting();
    outcome.outputPath = getOutputPath(video.filePath, run.host.outputFolderText(),
                                       *run.CurrentPreset, overwrite, run.Inputs);
    StagedOutput staged(outcome.outputPath);
    if (staged.path().isEmpty()) {
        reason = failureReason::cannotWriteFolder(staged.error());
        return false;
    }
    const QString stagedPath = staged.path();
    const EncoderReport report = convertVideo(video, stagedPath, run);
    if (run.BatchAborted)
        return false;
    if (!report.exitedNormally) {
        reason = failureReason::encoderFailed(report);
    } else {
        const VideoInfoPtr written = getVideoInfo(stagedPath);
        reason = failureReason::outputRejected(video, *written, report);
    }
    // The user knows the output by its name, not by the staged one.
    reason.replace(stagedPath, outcome.outputPath);
    if (!reason.isEmpty() || run.BatchAborted)
        return false;
    return moveIntoPlace(staged, outcome, run, overwrite, reason);
}

} // namespace modConvert
