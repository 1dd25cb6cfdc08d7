#include "base/AppState.h"
#include "base/NumberedError.h"
#include "base/modUtil.h"
#include "conversion/ProbeText.h"
#include "conversion/modConvert.h"
#include "conversion/modPipes.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace modConvert {

namespace {

const QString kCantAccess = QStringLiteral("Can't access file.");
const QString kUnsupported = QStringLiteral("Unsupported file format or the file is corrupted.");

// Bytes in units of 1,048,576 with two decimals, the user's decimal mark, no grouping: 700.25MB.
QString sizeText(qint64 bytes) {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(bytes) / 1024.0 / 1024.0, 'f', 2) +
           QStringLiteral("MB");
}

void probe(clsVideoInfo& info) {
    const QString& filePath = info.filePath;
    QFile input(filePath);
    if (!QFileInfo(filePath).isFile() || !input.open(QIODevice::ReadOnly)) {
        info.isValid = false;
        info.errStr = kCantAccess;
        return;
    }
    info.bytes = input.size();
    info.Size = sizeText(input.size());
    input.close();

    const AppState& s = appState();
    const QString transcriptPath = s.TempFolder + QStringLiteral("analyse.txt");
    const QString& program = s.EncoderPath;
    const QString argumentText = QStringLiteral(" -i \"") + filePath + u'"';
    try {
        // A transcript left by an interrupted earlier probe must not pass for this one's.
        modUtil::deleteFile(transcriptPath);
        RunRequests requests;
        modPipes::runPipedProcess(program, {QStringLiteral("-i"), filePath}, argumentText,
                                  transcriptPath, {}, requests, PriorityLevel::Normal, QString());
    } catch (const NumberedError&) {
        // No encoder run: the missing transcript below tells the user.
    }

    QFile transcript(transcriptPath);
    if (!transcript.exists()) {
        info.isValid = false;
        info.errStr = kCantAccess;
        return;
    }
    if (transcript.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = transcript.readAll();
        transcript.close();
        info.rawInfo = QString::fromUtf8(bytes);
        // The first line is our own command; only what the encoder wrote is searched.
        const QByteArray firstLine = (program + argumentText + QStringLiteral("\r\n")).toUtf8();
        const QByteArray output = bytes.startsWith(firstLine) ? bytes.mid(firstLine.size())
                                                              : bytes.mid(bytes.indexOf('\n') + 1);
        const ProbeFindings findings = readProbeText(QString::fromUtf8(output), filePath);
        if (findings.unusable) {
            info.isValid = false;
            info.errStr = kUnsupported;
        }
        info.Duration = findings.duration;
        info.VideoWidth = findings.width;
        info.VideoHeight = findings.height;
        info.exactSeconds = findings.seconds;
        info.videoCodec = findings.videoCodec;
        info.audioCodec = findings.audioCodec;
    }
    try {
        modUtil::deleteFile(transcriptPath);
    } catch (const NumberedError&) {
        // A transcript that cannot be deleted is replaced by the next probe's.
    }
}

} // namespace

VideoInfoPtr getVideoInfo(const QString& filePath) {
    auto info = std::make_shared<clsVideoInfo>();
    info->filePath = filePath;
    try {
        probe(*info);
    } catch (...) {
        // Whatever failed (a file system error, memory), the caller gets the record with what
        // was learned so far: a probe never fails towards the file list.
    }
    return info;
}

} // namespace modConvert
