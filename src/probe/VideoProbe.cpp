/*
 * Fills a VideoInfo for one path by looking at the file here and then asking the probe worker.
 * Both public probes go through probeSafely(), which catches what probe() throws. probe() checks
 * that the file opens, notes its size and waits for the service's answer; takeRecord() copies an
 * answered record before it judges the result. Refusals go through reject(), which sets isValid
 * and errorText together.
 */
#include "probe/VideoProbe.h"

#include "probe/ProbeRecordInfo.h"
#include "probe/ProbeService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace Probe {

namespace {

QString cantAccess() {
    return QCoreApplication::translate("Conversion", "Can't access file.");
}
QString unsupported() {
    return QCoreApplication::translate("Conversion",
                                       "Unsupported file format or the file is corrupted.");
}
QString notUtf8() {
    return QCoreApplication::translate(
        "Conversion", "The file name is not valid UTF-8 text; rename the file to use it.");
}
QString stopped() {
    return QCoreApplication::translate("Conversion", "The probe was stopped.");
}

// The largest picture the worker refused, as the container names it.
QString tooLarge(const ProbeRecord& record) {
    qint64 width = 0;
    qint64 height = 0;
    // Areas are multiplied as qint64, since 65536 x 65536 = 4,294,967,296 exceeds a 32-bit int. Of
    // equal areas the first stays, and without a stream of known size the text says 0 x 0.
    for (const ProbeStream& stream : record.streams)
        if (qint64{stream.width} * stream.height > width * height) {
            width = stream.width;
            height = stream.height;
        }
    return QCoreApplication::translate("Conversion",
                                       "The file holds pictures too large to read (%1 x %2 "
                                       "pixels).")
        .arg(width)
        .arg(height);
}

QString timeLimitText(std::chrono::milliseconds limit) {
    // The 'g' format drops needless zeros: 20000 ms reads "20" and 1500 ms reads "1.5", or "1,5"
    // where the locale has a decimal comma.
    return QCoreApplication::translate("Conversion",
                                       "The file could not be read within %1 seconds.")
        .arg(QLocale::system().toString(static_cast<double>(limit.count()) / 1000.0, 'g', 6));
}

QString workerCannotStart(const QString& reason) {
    return QCoreApplication::translate("Conversion", "The probe could not be started: %1.")
        .arg(reason);
}

QString workerFailed(const QString& how) {
    return QCoreApplication::translate("Conversion", "The probe ended while reading the file (%1).")
        .arg(how);
}

void reject(VideoInfo& info, const QString& reason) {
    info.isValid = false;
    info.errorText = reason;
}

void takeRecord(VideoInfo& info, const ProbeRecord& record) {
    // Filled before the result is judged, so a rejected file keeps the figures the worker did
    // learn.
    fillFromProbeRecord(info, record);
    switch (record.result) {
    case ProbeRecord::Result::Ok:
        return;
    case ProbeRecord::Result::Missing:
    case ProbeRecord::Result::Denied:
        // Gone or locked between the look above and the worker's open.
        reject(info, cantAccess());
        return;
    case ProbeRecord::Result::TooLarge:
        reject(info, tooLarge(record));
        return;
    default:
        reject(info, unsupported());
        return;
    }
}

void probe(VideoInfo& info, const ProbeSettings& s, bool withText, const std::atomic_bool* stop) {
    const QString& filePath = info.filePath;
    QFile input(filePath);
    // isFile() is tested first, so a folder or a named pipe is refused without being opened;
    // opening a pipe could block.
    if (!QFileInfo(filePath).isFile() || !input.open(QIODevice::ReadOnly)) {
        // Names are read as UTF-8: bytes that are not turn into U+FFFD, naming no file at all.
        const bool garbled =
            filePath.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(filePath);
        // A file whose real name contains U+FFFD does exist, so it gets the access message and not
        // the one about its name.
        reject(info, garbled ? notUtf8() : cantAccess());
        return;
    }
    // Noted before the worker is asked, so the size is there even after a timeout or a failed
    // worker.
    info.bytes = input.size();
    // The open was a test of access; the worker is given the path, not this handle.
    input.close();

    // An input that never ends (a pipe, a device, a playlist of them) must not hold the caller.
    const ProbeAnswer answer =
        s.service->ask(probeWorkerPath(s.encoderPath), ProbeRequest{filePath, withText},
                       QDeadlineTimer(s.timeLimit), stop);
    switch (answer.outcome) {
    case ProbeAnswer::Outcome::Answered:
        takeRecord(info, answer.record);
        return;
    case ProbeAnswer::Outcome::TimedOut:
        reject(info, timeLimitText(s.timeLimit));
        return;
    case ProbeAnswer::Outcome::Stopped:
        reject(info, stopped());
        return;
    case ProbeAnswer::Outcome::WorkerFailed:
        reject(info, workerFailed(answer.problem));
        return;
    case ProbeAnswer::Outcome::CannotStart:
        reject(info, workerCannotStart(answer.problem));
        return;
    }
}

VideoInfoPtr probeSafely(const QString& filePath, const ProbeSettings& settings, bool withText,
                         const std::atomic_bool* stop) {
    auto info = std::make_shared<VideoInfo>();
    // Set before the try block, so the record names its file whatever fails inside.
    info->filePath = filePath;
    try {
        probe(*info, settings, withText, stop);
    } catch (...) {
        // Whatever failed (a file system error, memory), the caller gets the record with what
        // was learned so far: a probe never fails towards the file list.
    }
    return info;
}

} // namespace

VideoInfoPtr getVideoInfo(const QString& filePath, const ProbeSettings& settings,
                          const std::atomic_bool* stop) {
    return probeSafely(filePath, settings, true, stop);
}

// For an encoder at "/opt/app/bin/encoder" this gives "/opt/app/bin/probe". The name is composed
// without a look at the disk.
QString probeWorkerPath(const QString& encoderPath) {
    return QFileInfo(encoderPath).dir().filePath(QStringLiteral("probe"));
}

// Uses the same path as probe(), so the program warmed up is the one asked later.
void startProbeWorker(const ProbeSettings& settings) {
    settings.service->warmUp(probeWorkerPath(settings.encoderPath));
}

VideoInfoPtr probeWrittenFile(const QString& filePath, const ProbeSettings& settings,
                              const std::atomic_bool* stop) {
    return probeSafely(filePath, settings, false, stop);
}

} // namespace Probe
