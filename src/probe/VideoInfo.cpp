#include "probe/VideoInfo.h"

#include "base/NumberedError.h"
#include "base/StringHelpers.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>

namespace {

double readNumber(const QString& piece) {
    bool ok = false;
    const double value = StringHelpers::trimBlanks(piece).toDouble(&ok);
    // Qt reads "nan" and "inf" as numbers; neither is a count of hours, minutes or seconds.
    if (!ok || !std::isfinite(value))
        throw NumberedError(ErrorNumber::kTypeMismatch,
                            QCoreApplication::translate("VideoInfo", "Type mismatch"));
    return value;
}

} // namespace

qint32 VideoInfo::durationSeconds() const {
    const QStringList pieces = duration.split(u':');
    if (pieces.size() < 3)
        throw NumberedError(ErrorNumber::kTypeMismatch,
                            QCoreApplication::translate("VideoInfo", "Type mismatch"));
    const double total = 3600.0 * readNumber(pieces.at(0)) + 60.0 * readNumber(pieces.at(1)) +
                         readNumber(pieces.at(2));
    if (total > 2147483647.0 || total < -2147483648.0)
        throw NumberedError(ErrorNumber::kOverflow,
                            QCoreApplication::translate("VideoInfo", "Overflow"));
    return static_cast<qint32>(total);
}

QString VideoInfo::fileName() const {
    // A backslash is an ordinary character of a name here.
    return filePath.mid(filePath.lastIndexOf(u'/') + 1);
}
