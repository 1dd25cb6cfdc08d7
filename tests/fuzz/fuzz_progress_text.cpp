// The encoder's progress output, one chunk as read from its pipe: finding the status line and
// the elapsed time never crashes, and what they give comes from the chunk.
#include "FuzzSupport.h"

#include "engine/ProgressText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray chunk = fuzz::bytes(data, size);
    if (const std::optional<QByteArray> line = statusLineIn(chunk)) {
        FUZZ_CHECK(line->contains("frame"));
        FUZZ_CHECK(!line->contains('\n') && !line->contains('\r'));
    }
    if (progressTimeIn(chunk))
        FUZZ_CHECK(chunk.contains("time="));
    readProgressTime(chunk);
    return 0;
}
