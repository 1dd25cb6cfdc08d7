/*
 * Turns the figures of a probed file into whole seconds and display texts; an absent figure gives
 * no value or an empty text.
 */
#include "probe/VideoInfo.h"

#include "base/VisibleText.h"

#include <QCoreApplication>
#include <QLocale>
#include <limits>

namespace {

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString loadFailure(const QString& path, const QString& reason) {
    return QCoreApplication::translate("VideoInfo", "Failed to load video file: %1. %2")
        .arg(path, reason);
}

std::optional<qint32> VideoInfo::durationSeconds() const {
    if (!duration)
        return std::nullopt;
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(*duration).count();
    // The cast cuts towards zero, so -500 ms becomes 0 and passes while -1000 ms becomes -1 and is
    // refused.
    if (seconds > std::numeric_limits<qint32>::max() || seconds < 0)
        return std::nullopt;
    return static_cast<qint32>(seconds);
}

QString VideoInfo::durationText() const {
    if (!duration)
        return {};
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(*duration).count();
    // 3723 seconds give 3723 / 3600 = 1, 62 % 60 = 2 and 3723 % 60 = 3, so "01:02:03". Hours are
    // not wrapped: 100 hours show as "100:00:00".
    return twoDigits(seconds / 3600) + u':' + twoDigits(seconds / 60 % 60) + u':' +
           twoDigits(seconds % 60);
}

QString VideoInfo::sizeText() const {
    if (!bytes)
        return {};
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<double>(*bytes) / 1024.0 / 1024.0, 'f', 2) +
           QStringLiteral("MB");
}

// Without a slash lastIndexOf() gives -1, so mid(0) returns the whole path.
QString VideoInfo::fileName() const {
    // A backslash is an ordinary character of a name here.
    return filePath.mid(filePath.lastIndexOf(u'/') + 1);
}

QString VideoInfo::rejection() const {
    return loadFailure(VisibleText::shown(filePath), VisibleText::shown(errorText));
}
