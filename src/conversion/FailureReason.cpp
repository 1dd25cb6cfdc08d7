/*
 * Turns what is known about a failed conversion into one sentence for the user. The encoder's
 * report is searched from the most telling cause to the least, and a full disk comes first because
 * it explains the other symptoms. A finished output is judged by whether it can be probed and by
 * its duration against the source's; an empty result means it is accepted.
 */
#include "conversion/FailureReason.h"

#include "base/NumberedError.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <optional>

namespace FailureReason {

namespace {

QString noSpace() {
    return QCoreApplication::translate("FailureReason", "No space left in the output folder.");
}

// An empty or unreadable duration gives nullopt, so the callers need not handle the exception.
std::optional<qint64> secondsOf(const VideoInfo& video) {
    if (video.duration.isEmpty())
        return std::nullopt;
    try {
        return video.durationSeconds();
    } catch (const NumberedError&) {
        return std::nullopt;
    }
}

QString notPlayable(const EncoderReport& report) {
    const QString line = report.lastErrorLine();
    if (line.isEmpty())
        return QCoreApplication::translate("FailureReason", "The output is not playable.");
    return QCoreApplication::translate("FailureReason", "The output is not playable: %1").arg(line);
}

} // namespace

QString encoderNotStarted(const QString& description) {
    return QCoreApplication::translate("FailureReason", "The encoder could not be started: %1")
        .arg(description);
}

QString encoderFailed(const EncoderReport& report) {
    if (report.noSpaceLeft())
        return noSpace();
    // Its own last words would blame the end it was given.
    if (report.stalledSeconds > 0)
        return QCoreApplication::translate(
                   "FailureReason",
                   "The encoder made no progress for %1 seconds and was ended: its source may "
                   "have stalled or never end.")
            .arg(report.stalledSeconds);
    if (!report.lastErrorLine().isEmpty())
        return report.lastErrorLine();
    // Reached only when the encoder left no error line; a signal is named before the exit status,
    // which is the last resort.
    if (report.signal > 0)
        return QCoreApplication::translate("FailureReason",
                                           "The encoder was ended by signal %1 (%2).")
            .arg(QString::number(report.signal),
                 QString::fromLocal8Bit(::strsignal(report.signal)));
    return QCoreApplication::translate("FailureReason", "The encoder ended with exit status %1.")
        .arg(report.exitCode);
}

QString outputRejected(const VideoInfo& source, const VideoInfo& output,
                       const EncoderReport& report) {
    if (report.noSpaceLeft())
        return noSpace();
    if (!output.isValid)
        return notPlayable(report);
    const std::optional<qint64> wanted = secondsOf(source);
    if (!wanted)
        return {}; // playable is all that can be asked
    const std::optional<qint64> got = secondsOf(output);
    // The source has a known duration, so an output without one counts as not playable.
    if (!got)
        return notPlayable(report);
    // Allows a shortfall of a twentieth of the source, at least one second, plus one more for
    // rounding. A 100-second source gives 5 + 1, so 94 seconds pass and 93 are rejected; a
    // 10-second source still gets 2. A longer output is not rejected.
    const qint64 allowed = std::max<qint64>(1, *wanted / 20) + 1;
    if (*got < *wanted - allowed)
        return QCoreApplication::translate("FailureReason", "The output lasts %1 instead of %2.")
            .arg(output.duration, source.duration);
    return {};
}

QString cannotWriteFolder(const QString& error) {
    return QCoreApplication::translate("FailureReason", "Can't write to the output folder: %1")
        .arg(error);
}

QString cannotName(const QString& error) {
    return QCoreApplication::translate("FailureReason", "Can't give the output its name: %1")
        .arg(error);
}

} // namespace FailureReason
