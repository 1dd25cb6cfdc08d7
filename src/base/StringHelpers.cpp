/*
 * Trims spaces with two indices closing in from the ends; text made only of spaces gives an empty
 * string.
 */
#include "base/StringHelpers.h"

namespace StringHelpers {

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace StringHelpers
