/*
 * Cuts the input's description out of a probe text by searching for fixed marks, trying the build
 * line first and the "Input #" line second.
 */
#include "probe/ProbeExcerpt.h"

namespace {

// Position of the first line at or after from that begins with prefix, or -1.
qsizetype lineStartingWith(const QString& text, const QString& prefix, qsizetype from) {
    for (qsizetype at = text.indexOf(prefix, from); at >= 0; at = text.indexOf(prefix, at + 1)) {
        // A match in the middle of a line is passed over and the search goes on one character
        // later.
        if (at == 0 || text.at(at - 1) == u'\n' || text.at(at - 1) == u'\r')
            return at;
    }
    return -1;
}

// A negative end, as a failed search gives, means up to the end of the text.
QString span(const QString& text, qsizetype start, qsizetype end) {
    return text.mid(start, (end < 0 ? text.size() : end) - start);
}

} // namespace

QString inputDescription(const QString& probeText) {
    const qsizetype buildLine = probeText.indexOf(QStringLiteral("mingw32"));
    if (buildLine >= 0) {
        const qsizetype start = probeText.indexOf(QStringLiteral("\r\n"), buildLine);
        if (start >= 0)
            return span(probeText, start, probeText.indexOf(QStringLiteral("At least"), start));
    }
    // Also reached when no "\r\n" follows the build mark.
    const qsizetype start = lineStartingWith(probeText, QStringLiteral("Input #"), 0);
    if (start < 0)
        return probeText;
    return span(probeText, start, lineStartingWith(probeText, QStringLiteral("At least"), start));
}
