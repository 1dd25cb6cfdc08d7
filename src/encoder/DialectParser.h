#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Encode {

// One conversion as the option dialect asks for it. A value option whose value was missing
// on the command line is absent here; later occurrences of an option win.
struct ConversionRequest {
    std::string input;
    std::string output;
    std::optional<std::string> videoCodec;
    std::optional<std::string> size;
    std::optional<std::string> aspect;
    std::optional<std::string> videoBitrate;
    bool sameQuality = false; // -sameq; the later of -sameq and -b wins
    std::optional<std::string> frameRate;
    std::optional<std::string> audioCodec;
    std::optional<std::string> volume;
    bool audioDisabled = false;
    std::optional<std::string> audioBitrate;
    std::optional<std::string> channels;
    std::optional<std::string> sampleRate;
    // A preview's: where in the input to start (seconds) and how many pictures to write.
    std::optional<std::string> start;
    std::optional<std::string> videoFrames;

    // True when any video option carries a value (or -sameq is given): the output has video.
    bool wantsVideo() const;
};

struct ParsedCommand {
    enum class Kind { Probe, Conversion, Refused };
    Kind kind = Kind::Refused;
    ConversionRequest request; // Probe: only input is set
    std::string error;         // Refused: what was wrong, for the user
};

// Reads the option dialect, one argument per word, each path whole. A probe is exactly
// "-i PATH"; a conversion ends with "-y OUTPUT" and holds the one input after "-i".
ParsedCommand parseDialect(const std::vector<std::string>& arguments);

} // namespace Encode
