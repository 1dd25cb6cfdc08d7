/*
 * Measures and shortens text by code point, not by QChar, so a surrogate pair is never split; each
 * width comes from the C library's wcwidth.
 */
#include "cli/TerminalText.h"

#include <QList>

#include <cwchar>

namespace TerminalText {

namespace {

// wcwidth gives -1 for a character it calls unprintable, which is counted as one column.
int widthOf(char32_t c) {
    const int width = ::wcwidth(static_cast<wchar_t>(c));
    return width < 0 ? 1 : width;
}

QString fromCodePoints(const QList<uint>& points, qsizetype from, qsizetype to) {
    QString text;
    for (qsizetype i = from; i < to; ++i)
        text += QString::fromUcs4(reinterpret_cast<const char32_t*>(&points[i]), 1);
    return text;
}

} // namespace

int columnsOf(const QString& text) {
    int columns = 0;
    for (const uint c : text.toUcs4())
        columns += widthOf(c);
    return columns;
}

QString cut(const QString& text, int columns) {
    const QList<uint> points = text.toUcs4();
    int used = 0;
    qsizetype end = 0;
    // Combining marks have width 0, so those after the last character that fits are still taken.
    while (end < points.size() && used + widthOf(points[end]) <= columns)
        used += widthOf(points[end++]);
    return fromCodePoints(points, 0, end);
}

QString elideMiddle(const QString& text, int columns) {
    if (columnsOf(text) <= columns)
        return text;
    if (columns <= 0)
        return {};
    const QList<uint> points = text.toUcs4();
    // The end of a name says most (its extension, a number): it keeps the larger half.
    const int room = columns - 1;
    // One column goes to the ellipsis: of 10 columns 9 remain, 4 for the head and 5 for the tail.
    // A wide character that does not fit its half leaves a column unused.
    int headRoom = room / 2;
    int tailRoom = room - headRoom;
    qsizetype head = 0;
    while (head < points.size() && widthOf(points[head]) <= headRoom)
        headRoom -= widthOf(points[head++]);
    qsizetype tail = points.size();
    // Stopping at head keeps a character from appearing in both halves.
    while (tail > head && widthOf(points[tail - 1]) <= tailRoom)
        tailRoom -= widthOf(points[--tail]);
    return fromCodePoints(points, 0, head) + QChar(0x2026) +
           fromCodePoints(points, tail, points.size());
}

} // namespace TerminalText
