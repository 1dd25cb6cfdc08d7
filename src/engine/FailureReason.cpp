#include "engine/FailureReason.h"

#include "base/NumberedError.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace FailureReason {

namespace {

QString noSpace() {
    return QCoreApplication::translate("FailureReason", "No space left in the output folder.");
}

// A duration in milliseconds; exact where the probe gave one, else cut to whole seconds.
struct Length {
    qint64 ms = 0;
    bool exact = false;
};

std::optional<Length> lengthOf(const VideoInfo& video) {
    if (video.exactSeconds)
        return Length{std::llround(*video.exactSeconds * 1000.0), true};
    if (video.duration.isEmpty())
        return std::nullopt;
    try {
        return Length{qint64(video.durationSeconds()) * 1000, false};
    } catch (const NumberedError&) {
        return std::nullopt;
    }
}

// How much shorter than its source an output may be: 5 %, but at least a second for sources of
// four seconds or more and a quarter of the source for shorter ones, so that a cut clip never
// passes for a whole one at any length. Durations cut to whole seconds may lose one more.
qint64 allowedShortfall(const Length& wanted, const Length& got) {
    const qint64 slack = wanted.exact && got.exact ? 0 : 1000;
    return std::max(wanted.ms / 20, std::min<qint64>(1000, wanted.ms / 4)) + slack;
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
    const std::optional<Length> wanted = lengthOf(source);
    if (!wanted)
        return {}; // playable is all that can be asked
    const std::optional<Length> got = lengthOf(output);
    if (!got)
        return notPlayable(report);
    if (got->ms < wanted->ms - allowedShortfall(*wanted, *got))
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
