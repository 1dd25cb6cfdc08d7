/*
 * Turns characters that could disturb a terminal or a log into C escapes, and reads such escapes
 * back. shown() and escaped() share one loop and differ only in whether backslashes and quotes are
 * escaped too; unescaped() walks the text once and gives up at the first malformed escape.
 */
#include "base/VisibleText.h"

#include <algorithm>

namespace VisibleText {

namespace {

// toUInt() alone would be too lenient, since it skips blanks around a number.
bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isBidiControl(char16_t u) {
    return u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e) ||
           (u >= 0x2066 && u <= 0x2069);
}

// The escape for a character that must not appear as it is; empty when it may.
QString escapeFor(char16_t u) {
    switch (u) {
    case u'\t':
        return QStringLiteral("\\t");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    if (u < 0x20 || u == 0x7f)
        return QStringLiteral("\\x%1").arg(int(u), 2, 16, QChar(u'0'));
    if ((u >= 0x80 && u <= 0x9f) || u == 0x2028 || u == 0x2029 || isBidiControl(u))
        return QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
    return {};
}

// Works on UTF-16 units; halves of a surrogate pair match no escape and pass unchanged.
QString escape(const QString& text, bool backslash, bool quotes) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((backslash && u == u'\\') || (quotes && u == u'"')) {
            out += u'\\';
            out += c;
        } else if (const QString escape = escapeFor(u); !escape.isEmpty()) {
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString shown(const QString& text) {
    return escape(text, false, false);
}

// Doubling the backslash keeps a name holding a backslash and an "n" apart from one holding a line
// break; shown() writes both alike.
QString escaped(const QString& text, bool quotes) {
    return escape(text, true, quotes);
}

std::optional<QString> unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\\') {
            out += text.at(i);
            continue;
        }
        // A lone backslash at the end has nothing to escape.
        if (++i >= text.size())
            return std::nullopt;
        const QChar kind = text.at(i);
        if (kind == u'\\' || kind == u'"') {
            out += kind;
        } else if (kind == u'n') {
            out += u'\n';
        } else if (kind == u'r') {
            out += u'\r';
        } else if (kind == u't') {
            out += u'\t';
        } else if (kind == u'x' || kind == u'u') {
            const qsizetype digits = kind == u'x' ? 2 : 4;
            const QString hex = text.mid(i + 1, digits);
            // mid() returns fewer digits when the text ends early, so the size is checked as well.
            if (hex.size() != digits || !std::all_of(hex.begin(), hex.end(), isHexDigit))
                return std::nullopt;
            out += QChar(char16_t(hex.toUInt(nullptr, 16)));
            // Leaves i on the last digit, and the loop's own step moves past it: in "\x1b[" it
            // goes from 1 to 3, and "[" comes next.
            i += digits;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace VisibleText
