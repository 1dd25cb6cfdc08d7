// The encode adapter's reading of its arguments (the input cut at NUL bytes) and its
// translation for FFmpeg: never a crash, and the paths reach FFmpeg whole, through the file
// protocol, once each.
#include "FuzzSupport.h"

#include "DialectParser.h"
#include "Translation.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Encode::ParsedCommand parsed = Encode::parseDialect(fuzz::words(data, size));
    if (parsed.kind == Encode::ParsedCommand::Kind::Refused) {
        FUZZ_CHECK(!parsed.error.empty());
        return 0;
    }
    const std::string input = "file:" + parsed.request.input;
    if (parsed.kind == Encode::ParsedCommand::Kind::Probe) {
        const std::vector<std::string> arguments = Encode::probeArguments(parsed.request.input);
        FUZZ_CHECK(std::count(arguments.begin(), arguments.end(), input) >= 1);
        return 0;
    }
    const Encode::Translation translation = Encode::translateConversion(parsed.request);
    const std::vector<std::string>& arguments = translation.arguments;
    const std::string output = "file:" + parsed.request.output;
    FUZZ_CHECK(!arguments.empty() && arguments.back() == output);
    const auto inputAt = std::find(arguments.begin(), arguments.end(), "-i");
    FUZZ_CHECK(inputAt != arguments.end() && inputAt + 1 != arguments.end() &&
               *(inputAt + 1) == input);
    FUZZ_CHECK(std::count(arguments.begin(), arguments.end(), "-i") == 1);
    return 0;
}
