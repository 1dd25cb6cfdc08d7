#include "conversion/FailureReason.h"

#include "base/NumberedError.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <optional>

namespace failureReason {

namespace {

QString noSpace() {
    return QCoreApplication::translate("failureReason", "No space left in the output folder.");
}

std::optional<qint64> secondsOf(const clsVideoInfo& video) {
    if (video.Duration.isEmpty())
        return std::nullopt;
    try {
        return video.getSeconds();
    } catch (const NumberedError&) {
        return std::nullopt;
    }
}

QString notPlayable(const EncoderReport& report) {
    const QString line = report.lastErrorLine();
    if (line.isEmpty())
        return QCoreApplication::translate("failureReason", "The output is not playable.");
    return QCoreApplication::translate("failureReason", "The output is not playable: %1").arg(line);
}

} // namespace

QString encoderNotStarted(const QString& description) {
    return QCoreApplication::translate("failureReason", "The encoder could not be started: %1")
        .arg(description);
}

QString encoderFailed(const EncoderReport& report) {
    if (report.noSpaceLeft())
        return noSpace();
    // Its own last words would blame the end it was given.
    if (report.stalledSeconds > 0)
        return QCoreApplication::translate(
                   "failureReason",
                   "The encoder made no progress for %1 seconds and was ended: its source may "
                   "have stalled or never end.")
            .arg(report.stalledSeconds);
    if (!report.lastErrorLine().isEmpty())
        return report.lastErrorLine();
    if (report.signal > 0)
        return QCoreApplication::translate("failureReason",
                                           "The encoder was ended by signal %1 (%2).")
            .arg(QString::number(report.signal),
                 QString::fromLocal8Bit(::strsignal(report.signal)));
    return QCoreApplication::translate("failureReason", "The encoder ended with exit status %1.")
        .arg(report.exitCode);
}

QString outputRejected(const clsVideoInfo& source, const clsVideoInfo& output,
                       const EncoderReport& report) {
    if (report.noSpaceLeft())
        return noSpace();
    if (!output.isValid)
        return notPlayable(report);
    const std::optional<qint64> wanted = secondsOf(source);
    if (!wanted)
        return {}; // playable is all that can be asked
    const std::optional<qint64> got = secondsOf(output);
    if (!got)
        return notPlayable(report);
    const qint64 allowed = std::max<qint64>(1, *wanted / 20) + 1;
    if (*got < *wanted - allowed)
        return QCoreApplication::translate("failureReason", "The output lasts %1 instead of %2.")
            .arg(output.Duration, source.Duration);
    return {};
}

QString cannotWriteFolder(const QString& error) {
    return QCoreApplication::translate("failureReason", "Can't write to the output folder: %1")
        .arg(error);
}

QString cannotName(const QString& error) {
    return QCoreApplication::translate("failureReason", "Can't give the output its name: %1")
        .arg(error);
}

} // namespace failureReason
