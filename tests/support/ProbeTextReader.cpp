#include "support/ProbeTextReader.h"

#include "probe/ProbeText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Today's and older wordings of "this input cannot be read".
const char16_t* const kFailurePhrases[] = {
    u"could not find codec parameters",
    u"Could not find codec parameters",
    u"Unknown format",
    u"Invalid data found when processing input",
};

// Stands for the input's name wherever the encoder repeats it.
const QString kInputMark = QStringLiteral("<input>");

qsizetype indentOf(const QString& line) {
    qsizetype n = 0;
    while (n < line.size() && line.at(n) == u' ')
        ++n;
    return n;
}

// The output with every spelling of the input's name replaced by kInputMark.
QString withoutInputName(const QString& output, const QString& filePath) {
    QString text = output;
    if (filePath.isEmpty())
        return text;
    const QString printed = asEncoderPrintsIt(filePath);
    // The longer spellings first, so "file:" goes with the name it belongs to.
    for (const QString& name :
         {QStringLiteral("file:") + printed, QStringLiteral("file:") + filePath, printed, filePath})
        text.replace(name, kInputMark);
    return text;
}

QStringList linesOf(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// The lines without metadata blocks: a "Metadata:" line and every deeper indented line after it
// (multi-line values included).
QStringList withoutMetadata(const QStringList& lines) {
    QStringList kept;
    qsizetype metadataIndent = -1;
    for (const QString& line : lines) {
        const qsizetype indent = indentOf(line);
        if (metadataIndent >= 0) {
            if (indent > metadataIndent)
                continue;
            metadataIndent = -1;
        }
        if (QStringView(line).mid(indent) == u"Metadata:") {
            metadataIndent = indent;
            continue;
        }
        kept.append(line);
    }
    return kept;
}

bool saysUnreadable(const QStringList& lines) {
    for (const QString& line : withoutMetadata(lines)) {
        // The encoder's report that it could not open the input: its name, ": ", the reason.
        if (line.startsWith(kInputMark + QStringLiteral(": ")))
            return true;
        for (const char16_t* phrase : kFailurePhrases)
            if (line.contains(QStringView(phrase)))
                return true;
    }
    return false;
}

// "  Duration: 00:01:23.45, start: ..." gives 83.45 s; "Duration: N/A" or more hours than a
// count of milliseconds holds gives nothing.
void readDuration(const QString& line, ProbeFindings& findings) {
    static const QRegularExpression time(
        QStringLiteral(R"(^  Duration: (\d+):(\d\d):(\d\d)[.,](\d*))"));
    // Two hours short of the most: room for up to 99 minutes and seconds.
    constexpr qint64 kMostHours =
        std::chrono::duration_cast<std::chrono::hours>(std::chrono::milliseconds::max()).count() -
        2;
    const QRegularExpressionMatch match = time.match(line);
    if (!match.hasMatch())
        return;
    bool ok = false;
    const qint64 hours = match.captured(1).toLongLong(&ok);
    if (!ok || hours > kMostHours)
        return;
    findings.duration =
        std::chrono::hours(hours) + std::chrono::minutes(match.captured(2).toInt()) +
        std::chrono::seconds(match.captured(3).toInt()) +
        std::chrono::milliseconds((match.captured(4) + QStringLiteral("00")).left(3).toInt());
}

// The fields of a stream description, split at commas outside parentheses and brackets:
// "h264 (High) (avc1 / 0x31637661), yuv420p(tv, bt709), 1280x720 [SAR 1:1], 25 fps".
QStringList topLevelFields(QStringView text) {
    QStringList fields;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'(' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u']') && depth > 0)
            --depth;
        else if (c == u',' && depth == 0) {
            fields.append(text.mid(start, i - start).trimmed().toString());
            start = i + 1;
        }
    }
    fields.append(text.mid(start).trimmed().toString());
    return fields;
}

// The description after "Video: " or "Audio: " in a stream line, or empty.
QStringView streamDescription(const QString& line, QStringView kind) {
    const QString marker = QStringLiteral(": ") + kind.toString() + QStringLiteral(": ");
    const qsizetype at = line.indexOf(marker);
    return at < 0 ? QStringView() : QStringView(line).mid(at + marker.size());
}

// The codec is the description's first word: "h264 (High) (avc1 / ...), ..." gives h264.
void readCodec(QStringView description, std::optional<QString>& codec) {
    if (codec || description.isEmpty())
        return;
    const QStringView word = description.left(description.indexOf(u' ')).trimmed();
    if (!word.isEmpty())
        codec = (word.endsWith(u',') ? word.chopped(1) : word).toString();
}

bool readFrameSize(QStringView description, ProbeFindings& findings) {
    static const QRegularExpression size(QStringLiteral(R"(^(\d+)x(\d+)(?:\s|$))"));
    if (description.isEmpty())
        return false;
    const QStringList fields = topLevelFields(description);
    for (const QString& field : fields) {
        const QRegularExpressionMatch match = size.match(field);
        bool wideOk = false;
        bool highOk = false;
        const int width = match.captured(1).toInt(&wideOk);
        const int height = match.captured(2).toInt(&highOk);
        if (match.hasMatch() && wideOk && highOk) {
            findings.width = width;
            findings.height = height;
            return true;
        }
    }
    return false;
}

// The frame size of the first video stream and the first video and audio codecs. The encoder lists
// the input's streams after its duration, numbered from 0 up in order; any other order means lines
// that are not the encoder's.
void readStreams(const QStringList& lines, qsizetype durationLine, ProbeFindings& findings) {
    static const QRegularExpression stream(QStringLiteral(R"(^  Stream #(\d+)[:.](\d+))"));
    QStringList streams;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = stream.match(lines.at(i));
        if (!match.hasMatch())
            continue;
        bool inputOk = false;
        bool indexOk = false;
        const int input = match.captured(1).toInt(&inputOk);
        const qsizetype index = match.captured(2).toLongLong(&indexOk);
        if (i < durationLine || !inputOk || !indexOk || input != 0 || index != streams.size())
            return;
        streams.append(lines.at(i));
    }
    bool haveSize = false;
    for (const QString& line : streams) {
        const QStringView video = streamDescription(line, u"Video");
        readCodec(video, findings.videoCodec);
        readCodec(streamDescription(line, u"Audio"), findings.audioCodec);
        if (!haveSize)
            haveSize = readFrameSize(video, findings);
    }
}

} // namespace

ProbeFindings readProbeText(const QString& output, const QString& filePath) {
    ProbeFindings findings;
    const QStringList lines = linesOf(withoutInputName(output, filePath));
    findings.unusable = saysUnreadable(lines);

    // The encoder writes the input's duration line once; a tag or a name can add look-alikes
    // but never remove it, so more than one leaves the duration unknown.
    qsizetype durationLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QStringLiteral("  Duration: ")))
            continue;
        if (durationLine >= 0)
            return findings;
        durationLine = i;
    }
    if (durationLine < 0)
        return findings;
    readDuration(lines.at(durationLine), findings);
    readStreams(lines, durationLine, findings);
    return findings;
}
