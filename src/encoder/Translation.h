#pragma once

#include "DialectParser.h"

#include <string>
#include <vector>

namespace Encode {

// FFmpeg's arguments (after the program name) for a request, and the adjustments made to
// values the chosen codec or container cannot take, each a line for the user.
struct Translation {
    std::vector<std::string> arguments;
    std::vector<std::string> notes;
};

// Describe the input and end: FFmpeg's console output stays as FFmpeg writes it.
std::vector<std::string> probeArguments(const std::string& input);

Translation translateConversion(const ConversionRequest& request);

} // namespace Encode
