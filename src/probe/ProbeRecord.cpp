/*
 * Turns the name and value fields of one worker reply into a ProbeRecord. probeRecordFrom walks
 * the fields once and hands each value to the conversion its name calls for: a table for the
 * result word, numberIn for duration and size, streamFrom for a stream line. Nothing is kept
 * between calls and no input is refused: what cannot be read leaves a default, a zero or an empty
 * optional behind.
 */
#include "probe/ProbeRecord.h"

#include <QHash>

namespace {

ProbeRecord::Result resultNamed(const QByteArray& name) {
    static const QHash<QByteArray, ProbeRecord::Result> results{
        {"ok", ProbeRecord::Result::Ok},
        {"missing", ProbeRecord::Result::Missing},
        {"denied", ProbeRecord::Result::Denied},
        {"unreadable", ProbeRecord::Result::Unreadable},
        {"unsupported", ProbeRecord::Result::Unsupported},
        {"too-large", ProbeRecord::Result::TooLarge},
    };
    // A word outside the table becomes Other, the value a record without a result field also has.
    return results.value(name, ProbeRecord::Result::Other);
}

std::optional<qint64> numberIn(const QByteArray& text) {
    bool ok = false;
    // Text that is no whole number, or one beyond 64 bits, gives nullopt, so an unknown duration
    // stays distinct from 0.
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// "type=video codec=h264 width=320 ...": blank-separated name=value pairs.
ProbeStream streamFrom(const QByteArray& line) {
    ProbeStream stream;
    for (const QByteArray& pair : line.split(' ')) {
        const qsizetype equals = pair.indexOf('=');
        // Skips "abc" (-1), "=5" (0) and the empty pieces that doubled blanks leave.
        if (equals <= 0)
            continue;
        const QByteArray name = pair.left(equals);
        // Cut at the first '=' only: "a=b=c" gives the value "b=c".
        const QByteArray value = pair.mid(equals + 1);
        const QString text = QString::fromUtf8(value);
        if (name == "type")
            stream.type = text;
        else if (name == "codec")
            stream.codec = text;
        else if (name == "pix_fmt")
            stream.pixelFormat = text;
        else if (name == "width")
            stream.width = value.toInt();
        else if (name == "height")
            stream.height = value.toInt();
        else if (name == "sar")
            stream.sampleAspect = text;
        else if (name == "dar")
            stream.displayAspect = text;
        else if (name == "rotation")
            stream.rotation = value.toDouble();
        else if (name == "channels")
            stream.channels = value.toInt();
        else if (name == "rate")
            stream.sampleRate = value.toInt();
        else if (name == "attached")
            stream.attachedPicture = value == "1";
    }
    return stream;
}

} // namespace

// The pointer reaches into streams: it holds only while the record lives and the list is
// unchanged.
const ProbeStream* ProbeRecord::firstOf(const QString& type) const {
    for (const ProbeStream& stream : streams)
        if (stream.type == type)
            return &stream;
    return nullptr;
}

ProbeRecord probeRecordFrom(const WireFieldList& fields) {
    ProbeRecord record;
    // A repeated name overwrites the earlier value, except "stream", which appends, keeping the
    // worker's order.
    for (const auto& [name, value] : fields) {
        if (name == "result")
            record.result = resultNamed(value);
        else if (name == "error")
            record.error = QString::fromUtf8(value);
        else if (name == "format")
            record.format = QString::fromUtf8(value);
        else if (name == "duration")
            record.durationMicroseconds = numberIn(value);
        else if (name == "size")
            record.bytes = numberIn(value);
        else if (name == "stream")
            record.streams.append(streamFrom(value));
        else if (name == "text")
            record.text = QString::fromUtf8(value);
    }
    return record;
}
