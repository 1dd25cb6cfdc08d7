#include "engine/TimingText.h"

#include <QCoreApplication>

#include <algorithm>

namespace TimingText {

QString clockText(qint64 seconds) {
    seconds = std::max<qint64>(seconds, 0);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const QString secs = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(secs);
    return QStringLiteral("%1:%2").arg(minutes).arg(secs);
}

QString timeLeftText(qint64 seconds) {
    if (seconds < 60)
        return QCoreApplication::translate("TimingText", "less than a minute left");
    // Whole minutes, rounded: the estimate is no finer than that.
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return QCoreApplication::translate("TimingText", "about %1 min left").arg(minutes);
    if (minutes % 60 == 0)
        return QCoreApplication::translate("TimingText", "about %1 h left").arg(minutes / 60);
    return QCoreApplication::translate("TimingText", "about %1 h %2 min left")
        .arg(minutes / 60)
        .arg(minutes % 60);
}

QString batchTimingLine(int position, int count, qint64 elapsedSeconds,
                        std::optional<qint64> secondsLeft) {
    QString line = QCoreApplication::translate("TimingText", "File %1 of %2 · %3 elapsed")
                       .arg(position)
                       .arg(count)
                       .arg(clockText(elapsedSeconds));
    if (secondsLeft)
        line += QStringLiteral(" \u00b7 ") + timeLeftText(*secondsLeft);
    return line;
}

} // namespace TimingText
