#include "conversion/PlannedConversion.h"

#include "base/FileHelpers.h"
#include "base/FileIdentity.h"
#include "base/NumberedError.h"
#include "base/VisibleText.h"
#include "conversion/BatchHost.h"
#include "conversion/BatchRun.h"
#include "conversion/Conversion.h"
#include "conversion/EncoderReport.h"
#include "conversion/FailureReason.h"
#include "conversion/PipedRun.h"
#include "conversion/ProbeText.h"
#include "conversion/ProgressView.h"
#include "conversion/StagedOutput.h"
#include "conversion/VideoProbe.h"
#include "platform/OwnFileRecord.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// The batch's view of the one planned file: its folder, destination and preset.
class PlannedHost : public BatchHost {
  public:
    PlannedHost(QString folder, const PlanLine& line)
        : m_folder(std::move(folder)), m_destination(line.destination),
          m_preset(std::make_shared<Preset>(line.preset)), m_overwrite(line.overwrite) {}

    QString outputFolderText() const override { return m_folder; }
    QString destinationText() const override { return m_destination; }
    QString presetText() const override { return m_preset->name; }
    PresetPtr presetNamed(const QString&) const override { return m_preset; }
    bool overwriteExisting() const override { return m_overwrite; }
    void hideMainWindow() override {}
    bool hideAdvancedWindow() override { return false; }

  private:
    QString m_folder;
    QString m_destination;
    PresetPtr m_preset;
    bool m_overwrite;
};

QString takenReason(const QString& output) {
    return QCoreApplication::translate(
               "PlannedConversion",
               "The output name \"%1\" is taken; a planned file never writes over anything "
               "unless its line says overwrite=\"True\".")
        .arg(output);
}

// Why the output cannot go to its name, checked before converting; empty when it can.
QString nameProblem(const QString& output, const PlanLine& line, const BatchInputs& inputs) {
    if (inputs.contains(output))
        return QCoreApplication::translate("PlannedConversion",
                                           "The output name \"%1\" is the input's own.")
            .arg(output);
    if (!anythingAt(output))
        return {};
    if (!line.overwrite)
        return takenReason(output);
    if (isRealFolder(output))
        return QCoreApplication::translate("PlannedConversion",
                                           "The output name \"%1\" is a folder.")
            .arg(output);
    return {};
}

// Converts into the staged file and checks it; the reason why not, empty once the output is in
// place at output.
QString convertAndPlace(BatchRun& run, const VideoInfo& video, const QString& output,
                        bool overwrite) {
    StagedOutput staged(output);
    if (staged.path().isEmpty())
        return FailureReason::cannotWriteFolder(staged.error());
    const QString stagedPath = staged.path();
    QString reason;
    try {
        const EncoderReport report = Conversion::convertVideo(video, stagedPath, run);
        if (run.BatchAborted)
            return {};
        if (!report.exitedNormally) {
            reason = FailureReason::encoderFailed(report);
        } else {
            const VideoInfoPtr written = Conversion::probeWrittenFile(stagedPath);
            reason = FailureReason::outputRejected(video, *written, report);
        }
    } catch (const NumberedError& error) {
        reason = FailureReason::encoderNotStarted(error.description());
    }
    // The user knows the output by its name, not by the staged one.
    for (const QString& name : {stagedPath, VisibleText::shown(stagedPath),
                                VisibleText::shown(asEncoderPrintsIt(stagedPath))})
        reason.replace(name, output);
    if (!reason.isEmpty() || run.BatchAborted)
        return reason;
    QString error;
    switch (staged.moveTo(output, overwrite, &error)) {
    case RenameResult::Done:
        return {};
    case RenameResult::Taken:
        return takenReason(output);
    case RenameResult::Failed:
        break;
    }
    return isRealFolder(output) ? QCoreApplication::translate("PlannedConversion",
                                                              "The output name \"%1\" is a folder.")
                                      .arg(output)
                                : FailureReason::cannotName(error);
}

qint32 secondsOf(const VideoInfo& video) {
    try {
        return static_cast<qint32>(
            std::clamp<qint64>(video.durationSeconds(), 0, std::numeric_limits<qint32>::max()));
    } catch (const NumberedError&) {
        return 0;
    }
}

} // namespace

FileOutcome convertPlanned(const PlanLine& line, ProgressView& view) {
    const QString input = QFileInfo(line.input).absoluteFilePath();
    const QString output = QFileInfo(line.output).absoluteFilePath();
    const QString folder = QFileInfo(output).absolutePath();
    PlannedHost host(folder, line);
    BatchRun run(host, view);
    run.Inputs = BatchInputs(QStringList{input});
    run.log.setInputs(run.Inputs);
    // What a killed run of this user left behind (a host lost mid-file) goes first.
    removeOwnLeftovers([&run](const FileIdentity& file) { return run.Inputs.contains(file); });

    FileOutcome outcome;
    outcome.kind = FileOutcome::Kind::Failed;
    outcome.outputPath = output;
    outcome.video = Conversion::getVideoInfo(input);
    run.CurrentVideo = outcome.video;
    run.CurrentPreset = host.presetNamed(QString());
    run.FilePosition = 1;
    run.FileCount = 1;
    run.TotalSeconds = secondsOf(*outcome.video);
    run.result.started = true;
    view.markConverting(run);
    view.showProgress();
    view.setBarMaximum(run.TotalSeconds);
    run.startClock();
    const QString statusLine = Conversion::convertingLine(*outcome.video);
    view.fileStarted(statusLine);
    run.showTiming(0.0);

    QString reason;
    if (!outcome.video->isValid) {
        reason =
            QCoreApplication::translate("PlannedConversion", "Failed to load video file: %1. %2")
                .arg(input, outcome.video->errorText);
    } else if (const QString created = FileHelpers::createFolder(folder); !created.isEmpty()) {
        reason = FailureReason::cannotWriteFolder(created);
    } else if (reason = nameProblem(output, line, run.Inputs); reason.isEmpty()) {
        reason = convertAndPlace(run, *outcome.video, output, line.overwrite);
    }
    if (run.BatchAborted) {
        outcome.kind = FileOutcome::Kind::Aborted;
        run.showStopped();
    } else if (reason.isEmpty()) {
        outcome.kind = FileOutcome::Kind::Done;
        run.showFinished();
    } else {
        outcome.reason = reason;
    }
    const QString ended = statusLine + Conversion::statusWord(outcome.kind);
    view.fileEnded(ended, outcome);
    if (outcome.kind == FileOutcome::Kind::Failed) {
        const QString shown = VisibleText::shown(reason);
        view.appendStatus(QStringLiteral("  ") + shown);
        try {
            run.log.write(folder, ended + u' ' + shown);
        } catch (const NumberedError&) {
            // The status lines still say it.
        }
    }
    run.result.files.append(outcome);
    view.markNotConverting();
    return outcome;
}
