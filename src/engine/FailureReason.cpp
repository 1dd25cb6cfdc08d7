#include "engine/FailureReason.h"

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

// How much shorter than its source an output may be: 5 %, but at least a second for sources of
// four seconds or more and a quarter of the source for shorter ones, so that a cut clip never
// passes for a whole one at any length.
qint64 allowedShortfall(qint64 wantedMs) {
    return std::max(wantedMs / 20, std::min<qint64>(1000, wantedMs / 4));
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
    if (!source.duration)
        return {}; // playable is all that can be asked
    if (!output.duration)
        return notPlayable(report);
    const qint64 wanted = source.duration->count();
    if (output.duration->count() < wanted - allowedShortfall(wanted))
        return QCoreApplication::translate("FailureReason", "The output lasts %1 instead of %2.")
            .arg(output.durationText(), source.durationText());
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
