#include "conversion/CheckedConversion.h"

#include "base/AppState.h"
#include "base/FileIdentity.h"
#include "base/NumberedError.h"
#include "base/VisibleText.h"
#include "base/StringHelpers.h"
#include "conversion/BatchHost.h"
#include "conversion/BatchRun.h"
#include "conversion/EncoderCommand.h"
#include "conversion/EncoderReport.h"
#include "conversion/FailureReason.h"
#include "conversion/ProbeText.h"
#include "conversion/StagedOutput.h"
#include "conversion/VideoProbe.h"
#include "conversion/Conversion.h"
#include "conversion/PipedRun.h"

#include <QCoreApplication>

namespace Conversion {

namespace {

// Gives the checked output its name. Without overwriting, a name taken while the file was
// converting moves it on to the next free name; with it, only a folder there does.
bool moveIntoPlace(StagedOutput& staged, FileOutcome& outcome, BatchRun& run, bool overwrite,
                   QString& reason) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString error;
        const RenameResult result = staged.moveTo(outcome.outputPath, overwrite, &error);
        if (result == RenameResult::Done) {
            // From now on no other file of the batch takes its name, overwriting or not.
            run.OutputNames.insert(outcome.outputPath);
            return true;
        }
        if (result == RenameResult::Failed && !isRealFolder(outcome.outputPath)) {
            reason = FailureReason::cannotName(error);
            return false;
        }
        outcome.outputPath =
            getOutputPath(outcome.video->filePath, run.host.outputFolderText(), *run.CurrentPreset,
                          overwrite, run.Inputs, run.OutputNames);
    }
    reason =
        FailureReason::cannotName(QCoreApplication::translate("Conversion", "every name is taken"));
    return false;
}

// Starts next's conversion as its own turn would, while the current file's output waits at
// currentOutput. Whatever fails here is left for its turn, which tries again and reports it.
std::unique_ptr<EarlyConversion> startEarly(const BatchRun& run, const VideoInfoPtr& next,
                                            const QString& currentOutput) {
    if (!next || run.BatchAborted)
        return nullptr;
    try {
        const PresetPtr preset =
            run.host.presetNamed(StringHelpers::trimBlanks(run.host.presetText()));
        if (!preset)
            return nullptr;
        auto early = std::make_unique<EarlyConversion>();
        early->video = next;
        const bool overwrite = run.host.overwriteExisting();
        early->outputPath = getOutputPath(next->filePath, run.host.outputFolderText(), *preset,
                                          overwrite, run.Inputs, run.OutputNames);
        // The current file's name, not yet taken: its own turn names it once that one is.
        if (early->outputPath == currentOutput)
            return nullptr;
        early->staged = std::make_unique<StagedOutput>(early->outputPath);
        if (early->staged->path().isEmpty())
            return nullptr;
        const EncoderCommand command = buildEncoderCommand(next->filePath, early->staged->path(),
                                                           *preset, run.host.destinationText());
        early->process = std::make_unique<PipedRun::StartedProcess>(
            appState().encoderPath, command.arguments, QString(), run.Priority);
        return early;
    } catch (const NumberedError&) {
        return nullptr;
    }
}

} // namespace

EarlyConversion::EarlyConversion() = default;
EarlyConversion::~EarlyConversion() = default;

bool convertChecked(BatchRun& run, FileOutcome& outcome, QString& reason,
                    std::unique_ptr<EarlyConversion>& early, const NextVideo& nextVideo) {
    const VideoInfo& video = *outcome.video;
    const bool overwrite = run.host.overwriteExisting();
    std::unique_ptr<EarlyConversion> mine;
    if (early && early->video == outcome.video)
        mine = std::move(early);
    early.reset();
    // Started at another level than the one chosen since: a user without privileges may not
    // raise a running encoder's priority, but may start one at any level the list offers.
    if (mine && mine->process->outcome.wanted != run.Priority)
        mine->process.reset();
    // Named before the file ahead of it took its place: a name taken since is never reused.
    if (mine && run.OutputNames.contains(mine->outputPath))
        mine.reset();
    std::unique_ptr<StagedOutput> staged;
    if (mine) {
        outcome.outputPath = mine->outputPath;
        staged = std::move(mine->staged);
    } else {
        outcome.outputPath =
            getOutputPath(video.filePath, run.host.outputFolderText(), *run.CurrentPreset,
                          overwrite, run.Inputs, run.OutputNames);
        staged = std::make_unique<StagedOutput>(outcome.outputPath);
        if (staged->path().isEmpty()) {
            reason = FailureReason::cannotWriteFolder(staged->error());
            return false;
        }
    }
    const QString stagedPath = staged->path();
    const EncoderReport report =
        convertVideo(video, stagedPath, run, mine ? mine->process.get() : nullptr);
    mine.reset();
    if (run.BatchAborted)
        return false;
    if (!report.exitedNormally) {
        reason = FailureReason::encoderFailed(report);
    } else {
        // The next file's encoder starts up while this output is checked: on short files the
        // start-up costs as much as the conversion itself.
        if (nextVideo)
            early = startEarly(run, nextVideo(), outcome.outputPath);
        const VideoInfoPtr written = probeWrittenFile(stagedPath);
        reason = FailureReason::outputRejected(video, *written, report);
    }
    // The user knows the output by its name, not by the staged one.
    // The encoder's lines quote it as the log shows it: as given or as the encoder spells it.
    for (const QString& staged : {stagedPath, VisibleText::shown(stagedPath),
                                  VisibleText::shown(asEncoderPrintsIt(stagedPath))})
        reason.replace(staged, outcome.outputPath);
    if (!reason.isEmpty() || run.BatchAborted)
        return false;
    return moveIntoPlace(*staged, outcome, run, overwrite, reason);
}

} // namespace Conversion
