// The probe worker's replies as they arrive on its socket: a worker is a process apart, fed
// hostile files, so whatever it sends is taken apart without crashing, and a record is only
// ever taken whole from the front of what arrived.
#include "FuzzSupport.h"

#include "probe/ProbeRecordInfo.h"
#include "probe/ProbeWire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray buffer = fuzz::bytes(data, size);
    for (;;) {
        const qsizetype before = buffer.size();
        WireFieldList fields;
        const int taken = ProbeWire::takeRecord(buffer, fields);
        if (taken != 1) {
            FUZZ_CHECK(buffer.size() == before);
            break;
        }
        FUZZ_CHECK(buffer.size() < before);
        VideoInfo info;
        fillFromProbeRecord(info, probeRecordFrom(fields));
        if (info.videoWidth)
            FUZZ_CHECK(*info.videoWidth > 0 && info.videoHeight && *info.videoHeight > 0);
    }
    return 0;
}
