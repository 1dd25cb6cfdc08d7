#include "base/AppState.h"
#include "base/NumberedError.h"
#include "conversion/EncoderStartFailure.h"
#include "conversion/ProbeText.h"
#include "conversion/modConvert.h"
#include "conversion/modPipes.h"
#include "platform/ProcessPriority.h"
#include "platform/TranscriptFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace modConvert {

namespace {

QString cantAccess() {
    return QCoreApplication::translate("modConvert", "Can't access file.");
}
QString unsupported() {
    return QCoreApplication::translate("modConvert",
                                       "Unsupported file format or the file is corrupted.");
}
QString notUtf8() {
    return QCoreApplication::translate(
        "modConvert", "The file name is not valid UTF-8 text; rename the file to use it.");
}
QString stopped() {
    return QCoreApplication::translate("modConvert", "The probe was stopped.");
}

std::chrono::milliseconds g_timeLimit = kDefaultProbeTimeLimit;

// Bytes in units of 1,048,576 with two decimals, the user's decimal mark, no grouping: 700.25MB.
QString sizeText(qint64 bytes) {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(bytes) / 1024.0 / 1024.0, 'f', 2) +
           QStringLiteral("MB");
}

QString tempFolderText(const QString& folder, const QString& reason) {
    return QCoreApplication::translate("modConvert",
                                       "Can't write in the temporary folder \"%1\": %2.")
        .arg(folder, reason);
}

QString timeLimitText(std::chrono::milliseconds limit) {
    return QCoreApplication::translate("modConvert",
                                       "The file could not be read within %1 seconds.")
        .arg(QLocale::system().toString(static_cast<double>(limit.count()) / 1000.0, 'g', 6));
}

// A probe runs at the program's own priority, so it never asks the desktop for a change: it may
// run on any thread and there are many of them.
PriorityLevel ownLevel() {
    return levelOfNice(niceOfThread(0));
}

void reject(clsVideoInfo& info, const QString& reason) {
    info.isValid = false;
    info.errStr = reason;
}

void probe(clsVideoInfo& info, const ProbeSettings& s, const std::atomic_bool* stop) {
    const QString& filePath = info.filePath;
    QFile input(filePath);
    if (!QFileInfo(filePath).isFile() || !input.open(QIODevice::ReadOnly)) {
        // Names are read as UTF-8: bytes that are not turn into U+FFFD, naming no file at all.
        const bool garbled =
            filePath.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(filePath);
        reject(info, garbled ? notUtf8() : cantAccess());
        return;
    }
    info.bytes = input.size();
    info.Size = sizeText(input.size());
    input.close();

    // A name of this process's own, so probes of other running copies never mix with this one.
    const TranscriptFile transcript(s.tempFolder, QStringLiteral("analyse"));
    if (!transcript.created()) {
        reject(info, tempFolderText(s.tempFolder, transcript.errorString()));
        return;
    }
    const QString& program = s.encoderPath;
    const QString argumentText = QStringLiteral(" -i \"") + filePath + u'"';
    RunRequests requests;
    // An input that never ends (a pipe, a device, a playlist of them) must not hold the caller.
    requests.TimeLimit = QDeadlineTimer(s.timeLimit);
    requests.StopFlag = stop;
    try {
        modPipes::runPipedProcess(program, {QStringLiteral("-i"), filePath}, argumentText,
                                  transcript.path(), {}, requests, ownLevel(), s.workingFolder);
    } catch (const NumberedError& error) {
        reject(info, encoderCannotStartText(error.description()));
        return;
    }
    if (requests.TimeLimitReached) {
        reject(info, timeLimitText(s.timeLimit));
        return;
    }
    if (stop && stop->load()) {
        reject(info, stopped());
        return;
    }

    QFile file(transcript.path());
    if (!file.open(QIODevice::ReadOnly)) {
        reject(info, tempFolderText(s.tempFolder, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // The first line is our own command; only what the encoder wrote is searched.
    const QByteArray firstLine = (program + argumentText + QStringLiteral("\r\n")).toUtf8();
    if (!bytes.startsWith(firstLine)) {
        reject(info,
               tempFolderText(s.tempFolder, QCoreApplication::translate(
                                                "modConvert", "the transcript was not written")));
        return;
    }
    info.rawInfo = QString::fromUtf8(bytes);
    const QByteArray output = bytes.mid(firstLine.size());
    if (const std::optional<QString> reason = encoderStartFailure(output)) {
        reject(info, encoderCannotStartText(*reason));
        return;
    }
    const ProbeFindings findings = readProbeText(QString::fromUtf8(output), filePath);
    if (findings.unusable)
        reject(info, unsupported());
    info.Duration = findings.duration;
    info.VideoWidth = findings.width;
    info.VideoHeight = findings.height;
    info.exactSeconds = findings.seconds;
    info.videoCodec = findings.videoCodec;
    info.audioCodec = findings.audioCodec;
}

} // namespace

void setProbeTimeLimit(std::chrono::milliseconds limit) {
    g_timeLimit = limit;
}

ProbeSettings ProbeSettings::current() {
    const AppState& s = appState();
    return ProbeSettings{s.EncoderPath, s.TempFolder, s.AppFolder, g_timeLimit};
}

VideoInfoPtr getVideoInfo(const QString& filePath) {
    return getVideoInfo(filePath, ProbeSettings::current());
}

VideoInfoPtr getVideoInfo(const QString& filePath, const ProbeSettings& settings,
                          const std::atomic_bool* stop) {
    auto info = std::make_shared<clsVideoInfo>();
    info->filePath = filePath;
    try {
        probe(*info, settings, stop);
    } catch (...) {
        // Whatever failed (a file system error, memory), the caller gets the record with what
        // was learned so far: a probe never fails towards the file list.
    }
    return info;
}

} // namespace modConvert
