// The encoder's description of an input, as the probe reads it: the first line of the input is
// the file's path, the rest the encoder's output. Reading never crashes, and a duration it
// finds is never negative and shows as hours, minutes and seconds.
#include "FuzzSupport.h"

#include "probe/ProbeExcerpt.h"
#include "probe/VideoInfo.h"
#include "support/ProbeTextReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype cut = input.indexOf('\n');
    const QString filePath = QString::fromUtf8(cut < 0 ? input : input.left(cut));
    const QString output = QString::fromUtf8(cut < 0 ? QByteArray() : input.mid(cut + 1));

    const ProbeFindings findings = readProbeText(output, filePath);
    inputDescription(output);
    if (findings.duration) {
        VideoInfo info;
        info.duration = findings.duration;
        FUZZ_CHECK(findings.duration->count() >= 0 && !info.durationText().isEmpty());
    }
    return 0;
}
