/*
 * Replaces known names in a byte stream that arrives in pieces. The constructor keeps the names
 * whose visible form differs, longest first; feed() joins each piece to the bytes held back
 * earlier, replaces the complete names and holds back an end that may begin another. The caller
 * calls finish() after the last piece, or those held bytes are lost.
 */
#include "base/VisibleNames.h"

#include "base/VisibleText.h"

#include <QFile>

#include <algorithm>
#include <utility>

VisibleNames::VisibleNames(const QStringList& names) {
    for (const QString& name : names) {
        Name entry{QFile::encodeName(name), VisibleText::shown(name).toUtf8()};
        // An empty name would match at every position without moving the search in feed() forward,
        // so its loop would not end.
        if (entry.raw.isEmpty() || entry.raw == entry.shown)
            continue;
        const bool known = std::any_of(m_names.cbegin(), m_names.cend(),
                                       [&entry](const Name& n) { return n.raw == entry.raw; });
        if (!known)
            m_names.append(entry);
    }
    // At one place the longest name wins: one name may begin with another.
    std::sort(m_names.begin(), m_names.end(),
              [](const Name& a, const Name& b) { return a.raw.size() > b.raw.size(); });
}

QByteArray VisibleNames::feed(const QByteArray& piece) {
    if (m_names.isEmpty())
        return piece;
    // For the name "a\nb", the piece "xa\n" gives "x" and leaves two bytes waiting; a following
    // "b" completes the name, which then goes out with its line break escaped.
    m_waiting += piece;
    // Most pieces quote no name and end in none: they pass as they are.
    if (m_waiting.size() == piece.size() &&
        std::none_of(m_names.cbegin(), m_names.cend(),
                     [this](const Name& name) { return m_waiting.contains(name.raw); }) &&
        waitingLength() == 0)
        return std::exchange(m_waiting, QByteArray());
    QByteArray out;
    out.reserve(m_waiting.size());
    qsizetype from = 0;
    for (;;) {
        qsizetype at = -1;
        const Name* found = nullptr;
        for (const Name& name : m_names) {
            const qsizetype index = m_waiting.indexOf(name.raw, from);
            // The earliest match wins. The strict comparison keeps the first name found at a
            // place, which is the longest because of the sorting.
            if (index >= 0 && (at < 0 || index < at)) {
                at = index;
                found = &name;
            }
        }
        if (!found)
            break;
        out += QByteArrayView(m_waiting).sliced(from, at - from);
        out += found->shown;
        from = at + found->raw.size();
    }
    // Bytes up to the last replaced name are already in out, so only the rest is searched for a
    // cut name.
    m_waiting.remove(0, from);
    const qsizetype waiting = waitingLength();
    out += QByteArrayView(m_waiting).first(m_waiting.size() - waiting);
    m_waiting.remove(0, m_waiting.size() - waiting);
    return out;
}

QByteArray VisibleNames::finish() {
    return std::exchange(m_waiting, QByteArray());
}

qsizetype VisibleNames::waitingLength() const {
    qsizetype longest = 0;
    for (const Name& name : m_names) {
        // Only a byte where the name begins can start a cut name.
        const qsizetype start = std::max<qsizetype>(0, m_waiting.size() - name.raw.size() + 1);
        // Starting one byte short of the full length leaves out the complete name. The first hit
        // is this name's longest, hence the break.
        for (qsizetype i = start; i < m_waiting.size(); ++i) {
            if (m_waiting.at(i) == name.raw.at(0) &&
                name.raw.startsWith(QByteArrayView(m_waiting).sliced(i))) {
                longest = std::max(longest, m_waiting.size() - i);
                break;
            }
        }
    }
    return longest;
}
