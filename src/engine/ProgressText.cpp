#include "engine/ProgressText.h"

#include <QRegularExpression>

#include <cctype>

namespace {

// Optional sign, digits, at most one full stop: "4.80", "-0.5", ".5". Reading stops at the
// first character that cannot continue the number.
double leadingNumber(const QByteArray& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == ' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        ++i;
    bool point = false;
    while (i < text.size()) {
        const char c = text.at(i);
        if (c == '.' && !point)
            point = true;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        ++i;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

std::optional<QByteArray> statusLineIn(const QByteArray& chunk) {
    for (const QByteArray& piece : chunk.split('\r'))
        if (piece.contains("frame")) {
            QByteArray line = piece;
            line.replace('\n', QByteArray());
            return line;
        }
    return std::nullopt;
}

float readProgressTime(const QByteArray& text) {
    static const QRegularExpression clock(
        QStringLiteral(R"(^ *([+-]?)(\d+):(\d\d):(\d\d(?:\.\d*)?))"));
    const QRegularExpressionMatch match = clock.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return static_cast<float>(leadingNumber(text));
    const double seconds = match.captured(2).toDouble() * 3600.0 +
                           match.captured(3).toDouble() * 60.0 + match.captured(4).toDouble();
    return static_cast<float>(match.captured(1) == u"-" ? -seconds : seconds);
}

std::optional<float> progressTimeIn(const QByteArray& chunk) {
    const qsizetype at = chunk.indexOf("time=");
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + 5;
    const qsizetype blank = chunk.indexOf(' ', from);
    if (blank < 0)
        return std::nullopt;
    return readProgressTime(chunk.mid(from, blank - from));
}

std::optional<EncoderStep> encoderStepIn(const QByteArray& chunk) {
    if (!chunk.contains("time="))
        return std::nullopt;
    return EncoderStep{statusLineIn(chunk), progressTimeIn(chunk)};
}
