// A plan line on any bytes (a plan is edited by hand and read on other hosts): the reader never
// crashes, and a line it accepts comes back the same once written again. The bytes taken as
// every field's value always make a line that reads back exactly.
#include "FuzzSupport.h"

#include "plan/PlanLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    if (const Result<PlanLine> line = readPlanLine(text)) {
        const QString again = writePlanLine(*line);
        FUZZ_CHECK(!again.contains(u'\n') && !again.contains(u'\r'));
        const Result<PlanLine> reread = readPlanLine(again);
        FUZZ_CHECK(reread && *reread == *line);
    } else {
        FUZZ_CHECK(!line.reason().isEmpty());
    }

    // The same bytes as names and values.
    PlanLine line;
    const QString value = text.isEmpty() ? QStringLiteral("x") : text;
    line.input = value;
    line.output = value;
    line.destination = value;
    line.preset.name = value;
    line.preset.adjustVolume = value;
    line.overwrite = size % 2 == 1;
    const QString written = writePlanLine(line);
    FUZZ_CHECK(written.startsWith(QStringLiteral("input=\"")));
    FUZZ_CHECK(!written.contains(u'\n') && !written.contains(u'\r'));
    const Result<PlanLine> read = readPlanLine(written);
    // Only a name no file can have (a NUL, half a surrogate pair) is refused.
    const bool impossible = value.contains(QChar(0)) || !value.isValidUtf16();
    FUZZ_CHECK(impossible ? !read : read && *read == line);
    return 0;
}
