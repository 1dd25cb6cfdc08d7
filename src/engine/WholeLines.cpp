#include "engine/WholeLines.h"

#include <algorithm>
#include <utility>

namespace {

// A line that has not ended after this much is a flood, not a line: it goes out as it is.
constexpr qsizetype kLongestLine = 64 * 1024;

} // namespace

QByteArray WholeLines::feed(const QByteArray& piece) {
    const qsizetype end = std::max(piece.lastIndexOf('\n'), piece.lastIndexOf('\r'));
    if (end < 0) {
        m_waiting += piece;
        return m_waiting.size() > kLongestLine ? finish() : QByteArray();
    }
    QByteArray lines = std::exchange(m_waiting, piece.mid(end + 1));
    lines += QByteArrayView(piece).first(end + 1);
    return lines;
}

QByteArray WholeLines::finish() {
    return std::exchange(m_waiting, QByteArray());
}
