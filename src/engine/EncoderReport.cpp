#include "engine/EncoderReport.h"

#include "encoder/EncoderMessages.h"

#include <QRegularExpression>

namespace {

// A line longer than this is cut: the report needs the words, not a flood.
constexpr qsizetype kLineLimit = 4096;
constexpr qsizetype kShownLimit = 300;

// Words of the encoder's error messages ("Error writing trailer", "Invalid argument",
// "No such file or directory", "Unknown encoder", "Permission denied", ...).
const char* const kErrorWords[] = {
    "error",  "failed",    "invalid",     "no such",       "not found",
    "denied", "no space",  "too large",   "unknown",       "unable",
    "cannot", "could not", "unsupported", "not supported", "incorrect",
};

// Lines that never report an error: the closing words after one, the summary of what was
// written, and the headers that carry the files' names.
bool isNeverAnError(const QString& line) {
    return line == QStringLiteral("Conversion failed!") ||
           line.startsWith(QLatin1String(Encode::kRunsLinePrefix)) ||
           line.startsWith(QStringLiteral("Exiting normally")) ||
           (line.startsWith(QStringLiteral("video:")) &&
            line.contains(QStringLiteral("muxing overhead"))) ||
           line.startsWith(QStringLiteral("Input #")) ||
           line.startsWith(QStringLiteral("Output #"));
}

// "frame=  75 fps=0.0 ... speed=1.51x    Error writing trailer ..." : the progress part goes,
// what follows it on the same line stays.
QString withoutProgress(const QString& line) {
    if (!line.startsWith(QStringLiteral("frame=")) && !line.startsWith(QStringLiteral("size=")))
        return line;
    static const QRegularExpression speed(QStringLiteral(R"(speed=\s*\S+\s*)"));
    const QRegularExpressionMatch match = speed.match(line);
    return match.hasMatch() ? line.mid(match.capturedEnd()) : QString();
}

QString readable(const QString& line) {
    static const QRegularExpression address(QStringLiteral(R"( @ 0x[0-9a-fA-F]+\])"));
    QString text = line;
    text.replace(address, QStringLiteral("]"));
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    if (text.size() > kShownLimit)
        text = text.left(kShownLimit) + QStringLiteral("...");
    return text;
}

} // namespace

void EncoderReport::speakOf(const QStringList& names, const QString& asName) {
    m_names = names;
    m_asName = asName;
}

void EncoderReport::feed(const QByteArray& chunk) {
    for (const char c : chunk) {
        if (c == '\r' || c == '\n') {
            takeLine(m_partial);
            m_partial.clear();
        } else if (m_partial.size() < kLineLimit) {
            m_partial.append(c);
        }
    }
}

void EncoderReport::finish() {
    takeLine(m_partial);
    m_partial.clear();
}

void EncoderReport::takeLine(const QByteArray& bytes) {
    // Indented lines describe the streams and their metadata (text from the file itself), never
    // an error.
    if (bytes.startsWith(' ') || bytes.startsWith('\t'))
        return;
    const QString line = withoutProgress(QString::fromUtf8(bytes).trimmed()).trimmed();
    if (line.isEmpty() || isNeverAnError(line))
        return;
    if (line.contains(QStringLiteral("No space left on device")))
        m_noSpace = true;
    for (const char* word : kErrorWords) {
        if (line.contains(QLatin1String(word), Qt::CaseInsensitive)) {
            m_lastError = readable(line);
            for (const QString& name : std::as_const(m_names))
                if (!name.isEmpty())
                    m_lastError.replace(name, m_asName);
            return;
        }
    }
}
