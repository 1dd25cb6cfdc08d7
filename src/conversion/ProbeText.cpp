/*
 * Turns the text an encoder prints about one input into ProbeFindings. readProbeText has
 * encoderLines drop what comes from the input itself, then goes through the remaining lines once,
 * top to bottom. Failure phrases count on any kept line, while duration, codecs and frame size are
 * each taken from the first line that settles them. The helpers leave a field untouched when their
 * text does not match, so line order decides which stream wins.
 */
#include "conversion/ProbeText.h"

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

qsizetype indentOf(const QString& line) {
    qsizetype n = 0;
    while (n < line.size() && line.at(n) == u' ')
        ++n;
    return n;
}

// The encoder's lines without the input's name and without metadata blocks: a "Metadata:"
// line and every deeper indented line after it (multi-line values included).
QStringList encoderLines(const QString& output, const QString& filePath) {
    // The name is replaced before the split, so one with a line break in it is still found whole.
    // An empty name is skipped, as an empty search text matches at every position.
    QString text = output;
    if (!filePath.isEmpty())
        text.replace(filePath, QStringLiteral("<input>"));
    QStringList kept;
    qsizetype metadataIndent = -1;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype indent = indentOf(line);
        // After a "Metadata:" at indent 4, a line at 6 is dropped; one at 2 closes the block and
        // is then tested itself, as it may open another.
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

// "  Duration: 00:01:23.45, start: ..." gives 00:01:23 and 83.45 s; "Duration: N/A" gives
// nothing.
void readDuration(const QString& line, ProbeFindings& findings) {
    static const QRegularExpression time(
        QStringLiteral(R"(^  Duration: ((\d+):(\d\d):(\d\d))([.,]\d*))"));
    const QRegularExpressionMatch match = time.match(line);
    if (!match.hasMatch())
        return;
    findings.duration = match.captured(1);
    // Group 5 includes the separator: ".45" becomes "0.45", so 00:01:23.45 gives 0 + 60 + 23 +
    // 0.45 = 83.45.
    const QString fraction = match.captured(5).mid(1);
    findings.seconds = 3600.0 * match.captured(2).toDouble() + 60.0 * match.captured(3).toDouble() +
                       match.captured(4).toDouble() +
                       (fraction.isEmpty() ? 0.0 : (QStringLiteral("0.") + fraction).toDouble());
}

// The fields of a stream description, split at commas outside parentheses and brackets:
// "h264 (High) (avc1 / 0x31637661), yuv420p(tv, bt709), 1280x720 [SAR 1:1], 25 fps".
QStringList topLevelFields(QStringView text) {
    QStringList fields;
    // Only a comma at depth 0 splits, so "yuv420p(tv, bt709)" stays one field. An unmatched
    // closing bracket is ignored, or depth would turn negative and later commas would not split.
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
    // The result is a view into line and must not outlive it.
    const QString marker = QStringLiteral(": ") + kind.toString() + QStringLiteral(": ");
    const qsizetype at = line.indexOf(marker);
    return at < 0 ? QStringView() : QStringView(line).mid(at + marker.size());
}

// The codec is the description's first word: "h264 (High) (avc1 / ...), ..." gives h264.
void readCodec(QStringView description, std::optional<QString>& codec) {
    if (codec || description.isEmpty())
        return;
    // Without a space, indexOf gives -1 and left returns the whole text. "aac, 48000 Hz" gives
    // "aac,", whose comma is then cut.
    const QStringView word = description.left(description.indexOf(u' ')).trimmed();
    if (!word.isEmpty())
        codec = (word.endsWith(u',') ? word.chopped(1) : word).toString();
}

bool readFrameSize(QStringView description, ProbeFindings& findings) {
    // Anchored at the field's start: "1280x720 [SAR 1:1]" gives 1280 and 720, while the 0x31637661
    // within a codec field cannot match.
    static const QRegularExpression size(QStringLiteral(R"(^(\d+)x(\d+)(?:\s|$))"));
    if (description.isEmpty())
        return false;
    const QStringList fields = topLevelFields(description);
    for (const QString& field : fields) {
        const QRegularExpressionMatch match = size.match(field);
        if (match.hasMatch()) {
            findings.width = match.captured(1);
            findings.height = match.captured(2);
            return true;
        }
    }
    return false;
}

} // namespace

ProbeFindings readProbeText(const QString& output, const QString& filePath) {
    ProbeFindings findings;
    const QStringList lines = encoderLines(output, filePath);
    bool haveDuration = false;
    bool haveSize = false;
    for (const QString& line : lines) {
        for (const char16_t* phrase : kFailurePhrases)
            if (line.contains(QStringView(phrase)))
                findings.unusable = true;
        if (!haveDuration && line.startsWith(QStringLiteral("  Duration: "))) {
            // Set even when the line reads N/A, so no later duration line is consulted.
            haveDuration = true;
            readDuration(line, findings);
        }
        if (!QStringView(line).trimmed().startsWith(u"Stream #"))
            continue;
        const QStringView video = streamDescription(line, u"Video");
        readCodec(video, findings.videoCodec);
        readCodec(streamDescription(line, u"Audio"), findings.audioCodec);
        // A video stream without a size leaves this false, so the next one is tried.
        if (!haveSize)
            haveSize = readFrameSize(video, findings);
    }
    return findings;
}
