/*
 * Writes and parses length-prefixed records. takeRecord changes buffer and fields only once it
 * reaches "end", so after a 0 the caller can append bytes and call again.
 */
#include "probe/ProbeWire.h"

namespace ProbeWire {

QByteArray encode(const WireFieldList& fields) {
    QByteArray bytes;
    // The length counts bytes, so a value may itself hold newlines or "end".
    for (const auto& [name, value] : fields)
        bytes += name + ' ' + QByteArray::number(value.size()) + '\n' + value + '\n';
    bytes += "end\n";
    return bytes;
}

int takeRecord(QByteArray& buffer, WireFieldList& fields) {
    WireFieldList taken;
    qsizetype at = 0;
    for (;;) {
        const qsizetype lineEnd = buffer.indexOf('\n', at);
        // More than 64 bytes without a newline cannot be a field's opening line.
        if (lineEnd < 0)
            return buffer.size() - at > 64 ? -1 : 0;
        const QByteArray line = buffer.mid(at, lineEnd - at);
        if (line == "end") {
            buffer.remove(0, lineEnd + 1);
            fields = std::move(taken);
            return 1;
        }
        const qsizetype blank = line.indexOf(' ');
        bool ok = false;
        const qint64 length = blank > 0 ? line.mid(blank + 1).toLongLong(&ok) : -1;
        if (!ok || length < 0)
            return -1;
        const qsizetype valueStart = lineEnd + 1;
        // The extra byte is the closing newline: after "text 3\n" the value starts at 7, so 11
        // bytes are needed.
        if (buffer.size() < valueStart + length + 1)
            return 0;
        if (buffer.at(valueStart + length) != '\n')
            return -1;
        taken.append({line.left(blank), buffer.mid(valueStart, length)});
        at = valueStart + length + 1;
    }
}

} // namespace ProbeWire
