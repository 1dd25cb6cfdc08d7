#include "conversion/Conversion.h"

#include "app/Configuration.h"
#include "base/AppState.h"
#include "base/IniDocument.h"
#include "base/NumberedError.h"
#include "base/VisibleText.h"
#include "base/StringHelpers.h"
#include "conversion/ArrivalWatch.h"
#include "conversion/BatchHost.h"
#include "conversion/BatchNotice.h"
#include "conversion/BatchRun.h"
#include "conversion/CheckedConversion.h"
#include "conversion/EncoderCommand.h"
#include "conversion/FailureReason.h"
#include "conversion/ProbeQueue.h"
#include "conversion/ProbeText.h"
#include "conversion/ProgressText.h"
#include "conversion/ProgressView.h"
#include "conversion/StagedOutput.h"
#include "conversion/ConversionLog.h"
#include "conversion/PipedRun.h"
#include "platform/DesktopSeam.h"
#include "platform/LogindPower.h"
#include "platform/OwnFileRecord.h"
#include "platform/TranscriptFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>

namespace Conversion {

namespace {

// Counts this batch in RunCount and saves it. The stored count is taken first, so batches run
// by another front end since this one started count too.
qint32 countBatch() {
    AppState& s = appState();
    qint32 count = s.runCount;
    if (const std::optional<QString> stored =
            IniDocument::load(s.configFilePath)
                .value(QStringLiteral("GUI"), QStringLiteral("RunCount"))) {
        bool ok = false;
        const qint32 value = stored->trimmed().toInt(&ok);
        if (ok)
            count = value;
    }
    // At the largest count the counting starts again rather than overflowing.
    s.runCount = count == std::numeric_limits<qint32>::max() || count < 0 ? 1 : count + 1;
    Configuration::saveSettings();
    return s.runCount;
}

// Duration of a record in whole seconds; a record without a readable duration counts 0.
qint64 secondsOf(const VideoInfo& video) {
    try {
        return video.durationSeconds();
    } catch (const NumberedError&) {
        return 0;
    }
}

qint32 clampToInt(qint64 value) {
    return static_cast<qint32>(std::clamp<qint64>(value, 0, std::numeric_limits<qint32>::max()));
}

void showConvertError(const NumberedError& error) {
    desktop().showMessage(QCoreApplication::translate("Conversion", "Convert video error: %1 %2")
                              .arg(QString::number(error.number()), error.description()));
}

// note: the batch's summary when not every file was converted, else empty.
void runWhenDoneAction(const BatchRun& run, const QString& note) {
    switch (run.whenDoneIndex) {
    case 0:
        run.view.showCompletion(note);
        run.view.endProgress();
        break;
    case 1:
        desktop().runPowerAction(PowerAction::PowerOff);
        break;
    case 2:
        desktop().runPowerAction(PowerAction::Reboot);
        break;
    case 3:
        desktop().runPowerAction(PowerAction::Suspend);
        break;
    default:
        break;
    }
}

// The reason goes on the line after the file's status line and into the log.
void reportFailure(BatchRun& run, const QString& statusLine, const QString& reason) {
    if (reason.isEmpty())
        return;
    // The reason may quote names (the output's, the encoder's last line).
    const QString shown = VisibleText::shown(reason);
    run.view.appendStatus(QStringLiteral("  ") + shown);
    try {
        run.log.write(run.host.outputFolderText(), statusLine + u' ' + shown);
    } catch (const NumberedError&) {
        // The progress list still says it.
    }
}

bool isRunnerError(const NumberedError& error) {
    return error.number() == ErrorNumber::kPipeCreate ||
           error.number() == ErrorNumber::kPipeState ||
           error.number() == ErrorNumber::kProcessStart;
}

// Converts the run's CurrentVideo and tells how it ended. A failure is kept in failure. early
// and nextVideo as for convertChecked.
FileOutcome convertOne(BatchRun& run, std::optional<NumberedError>& failure,
                       std::unique_ptr<EarlyConversion>& early, const NextVideo& nextVideo) {
    FileOutcome outcome;
    outcome.video = run.CurrentVideo;
    bool done = false;
    QString reason;
    try {
        run.CurrentPreset = run.host.presetNamed(StringHelpers::trimBlanks(run.host.presetText()));
        if (!run.CurrentPreset)
            throw NumberedError(ErrorNumber::kObjectRequired,
                                QCoreApplication::translate("Conversion", "Object required"));
        done = convertChecked(run, outcome, reason, early, nextVideo);
    } catch (const NumberedError& error) {
        failure = error;
        reason = isRunnerError(error) ? FailureReason::encoderNotStarted(error.description())
                                      : error.description();
    } catch (const std::exception& error) {
        // Anything else (out of memory, a library's own exception) fails this file only.
        failure = NumberedError(ErrorNumber::kInternal,
                                QCoreApplication::translate("Conversion", "Internal error: %1")
                                    .arg(QString::fromLocal8Bit(error.what())));
        reason = failure->description();
    }
    run.DoneSeconds = clampToInt(run.DoneSeconds + secondsOf(*outcome.video));
    if (run.BatchAborted) {
        outcome.kind = FileOutcome::Kind::Aborted;
    } else if (done) {
        outcome.kind = FileOutcome::Kind::Done;
    } else {
        outcome.kind = FileOutcome::Kind::Failed;
        outcome.reason = reason;
    }
    return outcome;
}

// The files after an aborted one are not converted.
void skipRest(BatchRun& run, const QList<VideoInfoPtr>& videos, qsizetype from) {
    for (qsizetype i = from; i < videos.size(); ++i) {
        FileOutcome skipped;
        skipped.video = videos.at(i);
        run.result.files.append(skipped);
    }
}

// A part of a larger batch converts the file at position: the files before it in the batch take
// the names that one process converting them in order would give them first, so no two files
// of the batch ever share an output, whichever part ends first.
void nameEarlierOutputs(BatchRun& run, const QStringList& batch, qsizetype position) {
    const PresetPtr preset = run.host.presetNamed(StringHelpers::trimBlanks(run.host.presetText()));
    if (!preset)
        return;
    for (const QString& path : batch.first(std::clamp<qsizetype>(position, 0, batch.size()))) {
        // As if overwriting: what another part has written meanwhile must not move the names.
        run.OutputNames.insert(getOutputPath(path, run.host.outputFolderText(), *preset, true,
                                             run.Inputs, run.OutputNames));
    }
}

} // namespace

QString statusWord(FileOutcome::Kind kind) {
    switch (kind) {
    case FileOutcome::Kind::Done:
        return QCoreApplication::translate("Conversion", "Done.");
    case FileOutcome::Kind::Aborted:
        return QCoreApplication::translate("Conversion", "Aborted.");
    case FileOutcome::Kind::Failed:
    case FileOutcome::Kind::Skipped:
        break;
    }
    return QCoreApplication::translate("Conversion", "Failed.");
}

QString convertingLine(const VideoInfo& video) {
    return QCoreApplication::translate("Conversion", "Converting %1 ... ")
        .arg(VisibleText::shown(video.fileName()));
}

EncoderReport convertVideo(const VideoInfo& video, const QString& outputPath, BatchRun& run,
                           PipedRun::StartedProcess* started) {
    if (!run.CurrentPreset)
        throw NumberedError(ErrorNumber::kObjectRequired,
                            QCoreApplication::translate("Conversion", "Object required"));
    const AppState& s = appState();
    const QString destination = run.host.destinationText();
    const EncoderCommand command =
        buildEncoderCommand(video.filePath, outputPath, *run.CurrentPreset, destination);
    if (destination.contains(QStringLiteral("Audio")))
        run.view.setDetail(QCoreApplication::translate("Conversion", "Encoding Audio ..."));
    // One record, one line: a line break in a name must not start a record of its own.
    run.log.write(run.host.outputFolderText(), VisibleText::shown(command.text));

    EncoderReport report;
    PipedRun::RunEnd end;
    // A name of this process's own (never read back; without one no transcript is kept).
    const TranscriptFile transcript(s.tempFolder, QStringLiteral("log"));
    // An encoder waiting on a source that never delivers (a FIFO, a stalled mount) would hold
    // the batch for ever: it gets this long between two steps forward.
    const std::chrono::seconds noProgress(std::max<qint32>(1, s.noProgressSeconds));
    run.TimeLimit = QDeadlineTimer(noProgress);
    float furthest = 0.0f;
    // The encoder quotes its files: the log keeps one record per line whatever their names.
    // Its messages turn most control characters into "?" but keep line breaks and tabs.
    run.NamesShown = {video.filePath, outputPath, asEncoderPrintsIt(video.filePath),
                      asEncoderPrintsIt(outputPath)};
    PipedRun::runPipedProcess(
        s.encoderPath, command.arguments, command.text, transcript.path(),
        [&run, &report, &furthest, noProgress](const QByteArray& chunk) {
            report.feed(chunk);
            if (const std::optional<float> time = progressTimeIn(chunk); time && *time > furthest) {
                furthest = *time;
                run.TimeLimit = QDeadlineTimer(noProgress);
            }
            parseProgress(chunk, run);
        },
        run, run.Priority, QString(), &report.exitedNormally, &end, started);
    if (run.TimeLimitReached)
        report.stalledSeconds = static_cast<int>(noProgress.count());
    run.TimeLimit = QDeadlineTimer(QDeadlineTimer::Forever);
    try {
        run.log.flush(); // the file's whole output is in the log before the next step
    } catch (const NumberedError&) {
    }
    report.finish();
    report.exitCode = end.exitCode;
    report.signal = end.signal;
    return report;
}

QString startBatch(const QString& outputFolderText, const BatchInputs& inputs) {
    if (countBatch() % 5 == 0) {
        try {
            ConversionLog::clearLog(outputFolderText, inputs);
        } catch (const NumberedError& error) {
            // The old log stays and grows; the batch itself is not held up by it.
            showConvertError(error);
        }
    }
    removeOwnLeftovers([&inputs](const FileIdentity& file) { return inputs.contains(file); });
    const QString notOwn = ConversionLog::notOwnLog(outputFolderText, inputs);
    if (notOwn.isEmpty())
        return {};
    return QCoreApplication::translate(
               "Conversion", "No conversion log is kept in this batch: %1, so it is left as it is.")
        .arg(notOwn);
}

BatchResult convertFiles(BatchHost& host, ProgressView& view, ProbeQueue* arriving) {
    AppState& s = appState();
    BatchRun run(host, view);
    if (s.videoList.isEmpty()) {
        desktop().showMessage(
            QCoreApplication::translate("Conversion", "Please add video files first."));
        return run.result;
    }
    run.result.started = true;
    // The list cannot change during the batch (the main window is hidden); a copy keeps the
    // records alive whatever a window event does meanwhile.
    QList<VideoInfoPtr> videos = s.videoList;
    QStringList inputPaths;
    for (const VideoInfoPtr& video : videos)
        inputPaths.append(video->filePath);
    if (arriving)
        inputPaths += arriving->paths(); // nothing may be written over one of them either
    const std::optional<QStringList> wholeBatch = host.wholeBatchFiles();
    run.Inputs = BatchInputs(wholeBatch ? *wholeBatch + inputPaths : inputPaths);
    run.log.setInputs(run.Inputs);
    if (wholeBatch && !videos.isEmpty())
        nameEarlierOutputs(run, *wholeBatch, host.batchPartPosition());
    view.markConverting(run);
    if (!wholeBatch) {
        const QString notice = startBatch(host.outputFolderText(), run.Inputs);
        if (!notice.isEmpty())
            view.appendStatus(notice);
    }
    host.hideMainWindow();
    const bool editorHidden = host.hideAdvancedWindow();
    view.showProgress();
    view.setHidePreset(editorHidden);

    KeepAwakeLock keepAwake;
    keepAwake.acquire(s.productName,
                      QCoreApplication::translate("Conversion", "Converting videos"));

    qint64 total = 0;
    auto join = [&](const VideoInfoPtr& video) {
        total += secondsOf(*video);
        run.TotalSeconds = clampToInt(total);
        view.setBarMaximum(run.TotalSeconds);
    };
    for (const VideoInfoPtr& video : videos)
        join(video);
    ArrivalWatch arrivals(arriving, run, videos.size(), [&](const VideoInfoPtr& video) {
        videos.append(video);
        join(video);
    });
    // The next file's conversion, started while the current file's output is checked.
    std::unique_ptr<EarlyConversion> early;
    auto endAborted = [&](qsizetype next) {
        early.reset(); // its encoder ends, its staged file goes
        arrivals.stop();
        run.result.aborted = true;
        run.showStopped();
        skipRest(run, videos, next);
        view.appendStatus(
            QCoreApplication::translate("Conversion", "The convert process aborted by user."));
        view.appendStatus(batchSummary(run.result, host.rejectedCount()));
        keepAwake.release();
        view.batchEnded(batchNotice(run.result));
        view.markNotConverting();
        return run.result;
    };

    run.startClock();
    for (qsizetype i = 0; arrivals.waitForFile(i, videos); ++i) {
        // An abort asked for while the window appeared or between two files.
        if (run.BatchAborted)
            return endAborted(i);
        run.CurrentVideo = videos.at(i);
        run.FilePosition = static_cast<int>(i) + 1;
        const QString line = convertingLine(*run.CurrentVideo);
        view.fileStarted(line);
        run.showTiming(0.0);
        std::optional<NumberedError> failure;
        const FileOutcome outcome = convertOne(run, failure, early, [&videos, i] {
            return i + 1 < videos.size() ? videos.at(i + 1) : VideoInfoPtr();
        });
        run.result.files.append(outcome);
        view.fileEnded(line + statusWord(outcome.kind), outcome);
        if (outcome.kind == FileOutcome::Kind::Failed)
            reportFailure(run, line + statusWord(outcome.kind), outcome.reason);
        arrivals.showRejections();
        if (run.BatchAborted)
            return endAborted(i + 1);
        if (failure)
            showConvertError(*failure);
    }
    // Aborted while waiting for the next file to be known.
    if (run.BatchAborted)
        return endAborted(videos.size());

    early.reset();
    const QString summary = batchSummary(run.result, host.rejectedCount());
    view.appendStatus(summary);
    view.setBarValue(run.TotalSeconds);
    run.showFinished();
    keepAwake.release();
    const bool complete = run.result.allDone() && host.rejectedCount() == 0;
    view.batchEnded(batchNotice(run.result));
    runWhenDoneAction(run, complete ? QString() : summary);
    view.markNotConverting();
    return run.result;
}

} // namespace Conversion
