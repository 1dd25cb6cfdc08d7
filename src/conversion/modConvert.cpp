/*
 * Converts the global video list as one batch: for each record it looks up the preset, works out
 * the output path, runs the encoder and adds one outcome to the result. A single BatchRun carries
 * the current file, the preset, the finished seconds and the abort flag between the batch loop,
 * the conversion of one file and the parser of the encoder's output. Once the list is known not to
 * be empty, the view is marked as converting first and as not converting last. A failed file is
 * reported and the batch goes on, while an abort ends it.
 */
#include "conversion/modConvert.h"

#include "app/modConfig.h"
#include "base/AppState.h"
#include "base/IniDocument.h"
#include "base/NumberedError.h"
#include "base/modStrings.h"
#include "conversion/BatchHost.h"
#include "conversion/BatchNotice.h"
#include "conversion/BatchRun.h"
#include "conversion/EncoderCommand.h"
#include "conversion/ProgressView.h"
#include "conversion/modLog.h"
#include "conversion/modPipes.h"
#include "platform/DesktopSeam.h"
#include "platform/LogindPower.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>

namespace modConvert {

namespace {

// Counts this batch in RunCount and saves it. The stored count is taken first, so batches run
// by another front end since this one started count too.
qint32 countBatch() {
    AppState& s = appState();
    qint32 count = s.RunCount;
    if (const std::optional<QString> stored =
            IniDocument::load(s.ConfigFilePath)
                .value(QStringLiteral("GUI"), QStringLiteral("RunCount"))) {
        // Stored text that is not a whole number leaves the count from memory in use. With 9
        // stored, 10 is saved and returned, whatever this process had counted; a negative count or
        // 2147483647 leads to 1.
        bool ok = false;
        const qint32 value = stored->trimmed().toInt(&ok);
        if (ok)
            count = value;
    }
    // At the largest count the counting starts again rather than overflowing.
    s.RunCount = count == std::numeric_limits<qint32>::max() || count < 0 ? 1 : count + 1;
    modConfig::saveSettings();
    return s.RunCount;
}

// Duration of a record in whole seconds; a record without a readable duration counts 0.
qint64 secondsOf(const clsVideoInfo& video) {
    try {
        return video.getSeconds();
    } catch (const NumberedError&) {
        return 0;
    }
}

// Sums of seconds are made in 64 bits and cut back here, so 2147483000 + 3600 gives 2147483647
// instead of overflowing.
qint32 clampToInt(qint64 value) {
    return static_cast<qint32>(std::clamp<qint64>(value, 0, std::numeric_limits<qint32>::max()));
}

void showConvertError(const NumberedError& error) {
    desktop().showMessage(QStringLiteral("Convert video error: ") +
                          QString::number(error.number()) + u' ' + error.description());
}

// The index is read after the last file, not at the batch's start. Only index 0 shows the
// completion and ends the progress display; an index outside 0 to 3 does nothing.
void runWhenDoneAction(const BatchRun& run) {
    switch (run.WhenDoneIndex) {
    case 0:
        run.view.showCompletion();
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

// Skipped shares the word of Failed only to complete the switch: skipped files go straight into
// the result and get no status line.
QString statusWord(FileOutcome::Kind kind) {
    switch (kind) {
    case FileOutcome::Kind::Done:
        return QStringLiteral("Done.");
    case FileOutcome::Kind::Aborted:
        return QStringLiteral("Aborted.");
    case FileOutcome::Kind::Failed:
    case FileOutcome::Kind::Skipped:
        break;
    }
    return QStringLiteral("Failed.");
}

// Converts the run's CurrentVideo and tells how it ended. A failure is kept in failure.
FileOutcome convertOne(BatchRun& run, std::optional<NumberedError>& failure) {
    FileOutcome outcome;
    outcome.video = run.CurrentVideo;
    const clsVideoInfo& video = *run.CurrentVideo;
    bool encoderSucceeded = false;
    try {
        // Looked up again for each file. A name without a preset fails the file here, before an
        // output path is made or the encoder starts.
        run.CurrentPreset = run.host.presetNamed(modStrings::trimBlanks(run.host.presetText()));
        if (!run.CurrentPreset)
            throw NumberedError(errorNumber::kObjectRequired, QStringLiteral("Object required"));
        outcome.outputPath = getOutputPath(video.filePath, run.host.outputFolderText(),
                                           *run.CurrentPreset, run.host.overwriteExisting());
        encoderSucceeded = convertVideo(video, outcome.outputPath, run);
    } catch (const NumberedError& error) {
        failure = error;
    } catch (const std::exception& error) {
        // Anything else (out of memory, a library's own exception) fails this file only.
        failure = NumberedError(errorNumber::kInternal, QStringLiteral("Internal error: ") +
                                                            QString::fromLocal8Bit(error.what()));
    }
    // Counted however the file ended, so the finished seconds stay in step with TotalSeconds. With
    // files of 60, 30 and 10 seconds, 90 are done after the second even if it failed.
    run.DoneSeconds = clampToInt(run.DoneSeconds + secondsOf(video));
    // An abort outranks the other results: a file whose encoder succeeded, or that threw, still
    // counts as aborted.
    if (run.BatchAborted) {
        outcome.kind = FileOutcome::Kind::Aborted;
    } else if (encoderSucceeded && !outcome.outputPath.isEmpty() &&
               QFileInfo(outcome.outputPath).isFile()) {
        // A partial file left by a failing or killed encoder is no success.
        outcome.kind = FileOutcome::Kind::Done;
    } else {
        // An encoder that ended badly without an exception leaves failure empty, so no reason is
        // set here and the caller shows no message.
        outcome.kind = FileOutcome::Kind::Failed;
        if (failure)
            outcome.reason = failure->description();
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

} // namespace

bool convertVideo(const clsVideoInfo& video, const QString& outputPath, BatchRun& run) {
    if (!run.CurrentPreset)
        throw NumberedError(errorNumber::kObjectRequired, QStringLiteral("Object required"));
    const AppState& s = appState();
    const QString destination = run.host.destinationText();
    const EncoderCommand command =
        buildEncoderCommand(video.filePath, outputPath, *run.CurrentPreset, destination);
    if (destination.contains(QStringLiteral("Audio")))
        run.view.setDetail(QStringLiteral("Encoding Audio ..."));
    // Written before the encoder starts; if the log refuses the record, the exception leaves this
    // method and the file is not converted.
    modLog::writeLog(run.host.outputFolderText(), command.text);

    bool exitedNormally = false;
    modPipes::runPipedProcess(
        s.AppFolder + QStringLiteral("encode"), command.arguments, command.text,
        s.TempFolder + QStringLiteral("log.txt"),
        [&run](const QByteArray& chunk) { parseProgress(chunk, run); }, run, run.Priority,
        QString(), &exitedNormally);
    return exitedNormally;
}

BatchResult convertFiles(BatchHost& host, ProgressView& view) {
    AppState& s = appState();
    BatchRun run(host, view);
    if (s.VideoList.isEmpty()) {
        desktop().showMessage(QStringLiteral("Please add video files first."));
        return run.result;
    }
    run.result.started = true;
    // The view is handed this local run, so both ways out below call markNotConverting before run
    // goes out of scope.
    view.markConverting(run);
    // Clears the log at counts 5, 10, 15 and so on, before this batch writes its first record.
    if (countBatch() % 5 == 0) {
        try {
            modLog::clearLog(host.outputFolderText());
        } catch (const NumberedError& error) {
            // The old log stays and grows; the batch itself is not held up by it.
            showConvertError(error);
        }
    }
    host.hideMainWindow();
    const bool editorHidden = host.hideAdvancedWindow();
    view.showProgress();
    view.setHidePreset(editorHidden);

    KeepAwakeLock keepAwake;
    keepAwake.acquire(s.ProductName, QStringLiteral("Converting videos"));

    // The list cannot change during the batch (the main window is hidden); a copy keeps the
    // records alive whatever a window event does meanwhile.
    const QList<VideoInfoPtr> videos = s.VideoList;
    // The total stays in 64 bits and only its clamped copy goes to the run and the bar, so a very
    // long list stops at the largest qint32.
    qint64 total = 0;
    for (const VideoInfoPtr& video : videos) {
        total += secondsOf(*video);
        run.TotalSeconds = clampToInt(total);
        view.setBarMaximum(run.TotalSeconds);
    }

    for (qsizetype i = 0; i < videos.size(); ++i) {
        run.CurrentVideo = videos.at(i);
        const QString line =
            QStringLiteral("Converting ") + run.CurrentVideo->getName() + QStringLiteral(" ... ");
        view.fileStarted(line);
        std::optional<NumberedError> failure;
        const FileOutcome outcome = convertOne(run, failure);
        run.result.files.append(outcome);
        view.fileEnded(line + statusWord(outcome.kind), outcome);
        if (run.BatchAborted) {
            run.result.aborted = true;
            // Gives the remaining records an outcome too, so the result has one per video: an
            // abort in the second of five files adds three here, one in the last file none.
            skipRest(run, videos, i + 1);
            view.appendStatus(QStringLiteral("The convert process aborted by user."));
            keepAwake.release();
            view.batchEnded(batchNotice(run.result));
            view.markNotConverting();
            return run.result;
        }
        // Reached only without an abort, so an error that came along with one brings up no
        // message.
        if (failure)
            showConvertError(*failure);
    }

    view.appendStatus(QStringLiteral("All files converted."));
    view.setBarValue(run.TotalSeconds);
    // Released before the when-done action, so the batch no longer holds its lock when it asks for
    // power off, reboot or suspend.
    keepAwake.release();
    view.batchEnded(batchNotice(run.result));
    runWhenDoneAction(run);
    view.markNotConverting();
    return run.result;
}

} // namespace modConvert
