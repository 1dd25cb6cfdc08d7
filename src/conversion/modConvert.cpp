#include "conversion/modConvert.h"

#include "app/AppState.h"
#include "app/IniDocument.h"
#include "app/NumberedError.h"
#include "app/modConfig.h"
#include "conversion/EncoderCommand.h"
#include "conversion/ProgressTarget.h"
#include "conversion/modLog.h"
#include "conversion/modPipes.h"
#include "dialogs/modStrings.h"
#include "platform/DesktopSeam.h"
#include "platform/LogindPower.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>

namespace modConvert {

namespace {

const QString kAborted = QStringLiteral("Aborted.");
const QString kDone = QStringLiteral("Done.");
const QString kFailed = QStringLiteral("Failed.");

// Counts this batch in RunCount and saves it. The stored count is taken first, so batches run
// by another front end since this one started count too.
qint32 countBatch() {
    AppState& s = appState();
    qint32 count = s.RunCount;
    if (const std::optional<QString> stored =
            IniDocument::load(s.ConfigFilePath)
                .value(QStringLiteral("GUI"), QStringLiteral("RunCount"))) {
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
    } catch (...) {
        return 0;
    }
}

qint32 clampToInt(qint64 value) {
    return static_cast<qint32>(std::clamp<qint64>(value, 0, std::numeric_limits<qint32>::max()));
}

void showConvertError(const NumberedError& error) {
    desktop().showMessage(QStringLiteral("Convert video error: ") +
                          QString::number(error.number()) + u' ' + error.description());
}

void runWhenDoneAction(ProgressView& view) {
    switch (view.whenDoneIndex()) {
    case 0:
        view.showCompletion();
        view.endProgress();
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

// Converts one record; returns its status word. A failure is kept in failure.
QString convertOne(const VideoInfoPtr& video, BatchHost& host, ProgressView& view,
                   std::optional<NumberedError>& failure) {
    AppState& s = appState();
    bool encoderSucceeded = false;
    QString outputPath;
    try {
        s.CurrentPreset = host.presetNamed(modStrings::trimBlanks(host.presetText()));
        if (!s.CurrentPreset)
            throw NumberedError(424, QStringLiteral("Object required"));
        outputPath =
            getOutputPath(video->filePath, host.outputFolderText(), host.overwriteExisting());
        encoderSucceeded = convertVideo(*video, outputPath, host, view);
    } catch (const NumberedError& error) {
        failure = error;
    } catch (const std::exception& error) {
        failure = NumberedError(51, QStringLiteral("Internal error: ") +
                                        QString::fromLocal8Bit(error.what()));
    }
    s.DoneSeconds = clampToInt(s.DoneSeconds + secondsOf(*video));
    if (s.BatchAborted)
        return kAborted;
    // A partial file left by a failing or killed encoder is no success.
    const QFileInfo output(outputPath);
    return encoderSucceeded && !outputPath.isEmpty() && output.isFile() ? kDone : kFailed;
}

} // namespace

bool convertVideo(const clsVideoInfo& video, const QString& outputPath, BatchHost& host,
                  ProgressView& view) {
    AppState& s = appState();
    if (!s.CurrentPreset)
        throw NumberedError(424, QStringLiteral("Object required"));
    const QString destination = host.destinationText();
    const EncoderCommand command =
        buildEncoderCommand(video.filePath, outputPath, *s.CurrentPreset, destination);
    if (destination.contains(QStringLiteral("Audio")))
        view.setDetail(QStringLiteral("Encoding Audio ..."));
    const QString folderText = host.outputFolderText();
    modLog::writeLog(folderText, command.text);

    const ProgressTargetScope target(view, folderText);
    bool exitedNormally = false;
    modPipes::runPipedProcess(s.AppFolder + QStringLiteral("encode"), command.arguments,
                              command.text, s.TempFolder + QStringLiteral("log.txt"),
                              modPipes::kHandlerProgress, view.priorityIndex(), QString(),
                              &exitedNormally);
    return exitedNormally;
}

void convertFiles(BatchHost& host, ProgressView& view) {
    AppState& s = appState();
    if (s.VideoList.isEmpty()) {
        desktop().showMessage(QStringLiteral("Please add video files first."));
        return;
    }
    s.BatchAborted = false;
    view.markConverting();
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
    qint64 total = 0;
    s.TotalSeconds = 0;
    s.DoneSeconds = 0;
    for (const VideoInfoPtr& video : videos) {
        total += secondsOf(*video);
        s.TotalSeconds = clampToInt(total);
        view.setBarMaximum(s.TotalSeconds);
    }

    for (const VideoInfoPtr& video : videos) {
        s.CurrentVideo = video;
        const QString line =
            QStringLiteral("Converting ") + video->getName() + QStringLiteral(" ... ");
        view.appendStatus(line);
        std::optional<NumberedError> failure;
        const QString status = convertOne(video, host, view, failure);
        view.replaceLastStatus(line + status);
        if (s.BatchAborted) {
            view.appendStatus(QStringLiteral("The convert process aborted by user."));
            keepAwake.release();
            view.markNotConverting();
            return;
        }
        if (failure)
            showConvertError(*failure);
    }

    view.appendStatus(QStringLiteral("All files converted."));
    view.setBarValue(view.barMaximum());
    keepAwake.release();
    runWhenDoneAction(view);
    view.markNotConverting();
}

} // namespace modConvert
