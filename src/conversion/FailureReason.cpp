#include "conversion/FailureReason.h"

#include "base/NumberedError.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace failureReason {

namespace {

const QString kNoSpace = QStringLiteral("No space left in the output folder.");
const QString kNotPlayable = QStringLiteral("The output is not playable");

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
    return line.isEmpty() ? kNotPlayable + u'.' : kNotPlayable + QStringLiteral(": ") + line;
}

} // namespace

QString encoderNotStarted(const QString& description) {
    return QStringLiteral("The encoder could not be started: ") + description;
}

QString encoderFailed(const EncoderReport& report) {
    if (report.noSpaceLeft())
        return kNoSpace;
    if (!report.lastErrorLine().isEmpty())
        return report.lastErrorLine();
    if (report.signal > 0)
        return QStringLiteral("The encoder was ended by signal %1 (%2).")
            .arg(report.signal)
            .arg(QString::fromLocal8Bit(::strsignal(report.signal)));
    return QStringLiteral("The encoder ended with exit status %1.").arg(report.exitCode);
}

QString outputRejected(const clsVideoInfo& source, const clsVideoInfo& output,
                       const EncoderReport& report) {
    if (report.noSpaceLeft())
        return kNoSpace;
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
        return QStringLiteral("The output lasts %1 instead of %2.")
            .arg(output.Duration, source.Duration);
    return {};
}

QString cannotWriteFolder(const QString& error) {
    return QStringLiteral("Can't write to the output folder: ") + error;
}

QString cannotName(const QString& error) {
    return QStringLiteral("Can't give the output its name: ") + error;
}

} // namespace failureReason
