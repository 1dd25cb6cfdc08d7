/*
 * Small string helpers that return a new or unchanged text and never alter their argument.
 */
#include "base/modStrings.h"

namespace modStrings {

// Only NULs at the end go; one inside the text stays.
QString stripNulls(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QChar(u'\0'))
        --end;
    return text.left(end);
}

// Only the first character of fill is used: "ab" with fill "xy" and length 5 gives "abxxx". Text
// already long enough is never cut.
QString padString(const QString& text, const QString& fill, qint32 length) {
    if (text.size() >= length || fill.isEmpty())
        return text;
    return text + QString(length - text.size(), fill.at(0));
}

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace modStrings
