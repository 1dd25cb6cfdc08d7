#pragma once

#include "probe/ProbeRecord.h"

#include <QByteArray>

// The probe worker's records on the wire: fields of "name length\n", the value's bytes and "\n",
// closed by the line "end".
namespace ProbeWire {

QByteArray encode(const WireFieldList& fields);

// Takes one whole record from the front of buffer into fields. Returns 1 when one was taken,
// 0 when more bytes are needed, -1 when the bytes are no such record.
int takeRecord(QByteArray& buffer, WireFieldList& fields);

} // namespace ProbeWire
