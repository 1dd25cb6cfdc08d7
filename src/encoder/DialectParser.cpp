/*
 * Turns an argument list into a probe of one input, a conversion request or a refusal with a
 * message. The closing "-y OUTPUT" is taken off first; then a single pass reads the remaining
 * words from left to right and stores each value through a table that maps option names to request
 * members. Later options override earlier ones, and the first word that does not fit ends the pass
 * with a refusal.
 */
#include "DialectParser.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Encode {

namespace {

using Member = std::optional<std::string> ConversionRequest::*;

// The member pointer lets one branch of parseDialect store the value of whichever option was
// found.
struct ValueOption {
    std::string_view name;
    Member member;
};

constexpr std::array<ValueOption, 12> kValueOptions{{
    {"-vcodec", &ConversionRequest::videoCodec},
    {"-s", &ConversionRequest::size},
    {"-aspect", &ConversionRequest::aspect},
    {"-b", &ConversionRequest::videoBitrate},
    {"-r", &ConversionRequest::frameRate},
    {"-acodec", &ConversionRequest::audioCodec},
    {"-vol", &ConversionRequest::volume},
    {"-ab", &ConversionRequest::audioBitrate},
    {"-ac", &ConversionRequest::channels},
    {"-ar", &ConversionRequest::sampleRate},
    {"-ss", &ConversionRequest::start},
    {"-vframes", &ConversionRequest::videoFrames},
}};

// "-i" takes a value but is handled apart from kValueOptions. It is listed here so that in
// "-vcodec -i a.avi" it is not taken for the codec's name.
constexpr std::array<std::string_view, 4> kFlags{"-sameq", "-an", "-y", "-i"};

const ValueOption* findValueOption(std::string_view word) {
    const auto it = std::find_if(kValueOptions.begin(), kValueOptions.end(),
                                 [word](const ValueOption& o) { return o.name == word; });
    return it == kValueOptions.end() ? nullptr : &*it;
}

bool isOptionName(std::string_view word) {
    return findValueOption(word) != nullptr ||
           std::find(kFlags.begin(), kFlags.end(), word) != kFlags.end();
}

// Starts from a new result, so nothing parsed before the refusal reaches the caller.
ParsedCommand refuse(std::string message) {
    ParsedCommand result;
    result.kind = ParsedCommand::Kind::Refused;
    result.error = std::move(message);
    return result;
}

} // namespace

bool ConversionRequest::wantsVideo() const {
    // The start time and "-vframes" do not count as a wish for video.
    return videoCodec || size || aspect || videoBitrate || sameQuality || frameRate;
}

ParsedCommand parseDialect(const std::vector<std::string>& arguments) {
    const std::size_t count = arguments.size();
    if (count == 2 && arguments[0] == "-i") {
        ParsedCommand probe;
        probe.kind = ParsedCommand::Kind::Probe;
        probe.request.input = arguments[1];
        return probe;
    }
    // The shortest conversion is "-i IN -y OUT". Testing the count first also keeps count - 2 from
    // wrapping around.
    if (count < 4 || arguments[count - 2] != "-y")
        return refuse("expected \"-i INPUT\" alone, or options ending with \"-y OUTPUT\"");

    ParsedCommand parsed;
    parsed.kind = ParsedCommand::Kind::Conversion;
    ConversionRequest& request = parsed.request;
    request.output = arguments[count - 1];
    const std::size_t end = count - 2; // the options lie before "-y OUTPUT"
    bool haveInput = false;

    for (std::size_t i = 0; i < end; ++i) {
        const std::string& word = arguments[i];
        if (word == "-i") {
            // A path is one whole argument, whatever it looks like.
            if (i + 1 >= end)
                return refuse("-i needs an input file");
            // One conversion has one input; a second one could only come from a value that
            // was split into words.
            if (haveInput)
                return refuse("more than one input file");
            request.input = arguments[++i];
            haveInput = true;
        } else if (word == "-sameq") {
            // "-sameq" and "-b" exclude each other and the later one wins. "-sameq -b 500k" keeps
            // the bit rate; the reverse order keeps the quality. A "-b" without a value only
            // clears the bit rate.
            request.sameQuality = true;
            request.videoBitrate.reset();
        } else if (word == "-an") {
            request.audioDisabled = true;
        } else if (word == "-y") {
            // Already implied by the closing "-y OUTPUT".
        } else if (const ValueOption* option = findValueOption(word)) {
            // A missing value (the next word is an option, or the options end) means absent;
            // so does an empty one.
            if (i + 1 < end && !isOptionName(arguments[i + 1])) {
                // Advancing i consumes an empty value too; otherwise the next round would refuse
                // it as an unexpected argument. Only known option names are held back as values,
                // so "-ss -5" stores "-5".
                const std::string& value = arguments[++i];
                if (value.empty()) {
                    (request.*(option->member)).reset();
                } else {
                    // A repeated option replaces the earlier value, and a repeat without a value
                    // clears it.
                    request.*(option->member) = value;
                    if (option->member == &ConversionRequest::videoBitrate)
                        request.sameQuality = false;
                }
            } else {
                (request.*(option->member)).reset();
            }
        } else if (!word.empty() && word.front() == '-') {
            return refuse("unknown option \"" + word + "\"");
        } else {
            // An empty word that follows no value option also ends here, since the test above
            // checks for emptiness before reading the first character.
            return refuse("unexpected argument \"" + word + "\"");
        }
    }
    if (!haveInput)
        return refuse("no input file: \"-i INPUT\" is missing");
    return parsed;
}

} // namespace Encode
