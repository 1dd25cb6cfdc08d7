#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What today's FFmpeg (5.1) calls each codec and which values each codec and container take,
// as verified against the real encoders. Everything not listed here is passed on unchanged.
namespace Encode {

// Today's encoder name for a codec name of the dialect ("libfaac" -> "aac", "xvid" ->
// "libxvid"); other names come back unchanged.
std::string currentCodecName(std::string_view name);

// The output container: the output file's extension in lower case, or empty.
std::string containerOf(std::string_view outputPath);

// The codecs FFmpeg itself would pick for a container, used when the dialect names none.
struct ContainerDefaults {
    std::string_view video; // empty: the container holds no video
    std::string_view audio;
};
ContainerDefaults containerDefaults(std::string_view container);

struct Rational {
    int num;
    int den;
    double value() const { return static_cast<double>(num) / den; }
};

struct VideoCodecLimits {
    bool evenSize = false;                         // refuses odd widths or heights
    bool needs420 = false;                         // would otherwise keep a 4:2:2 or 4:4:4 source
    std::span<const Rational> frameRates;          // empty: any rate
    std::span<const std::string_view> sameQuality; // constant-quality options for -sameq
    // Its players (phones, tablets, browsers, consoles, media players) take any picture size and
    // rate, so a given size and rate are the largest the output gets: a smaller or slower source
    // keeps its own. Otherwise (MPEG-1/2 for DVD and Video CD players, whose standards admit only
    // their own frames, and codecs not listed) they are kept exactly.
    bool givenFrameIsLargest = false;
};
VideoCodecLimits videoLimits(std::string_view codec);

// Whether a given size and rate are the largest for this output rather than exact: the codec's
// players take any (givenFrameIsLargest), and the container is not AVI, whose stand-alone
// DivX and Xvid players are certified for their profiles' frames only.
bool givenFrameIsLargest(const VideoCodecLimits& limits, std::string_view container);

// Audio limits of a codec in a container. A rate or channel count that is unknown (the
// dialect left it out, so the source's value is kept) is passed as nullopt.
struct AudioCodecLimits {
    std::vector<int> sampleRates;         // empty: any rate
    bool containerRestrictsRates = false; // sampleRates holds the container's rule too
    int maxChannels = 0;                  // 0: any count
    // The nearest bit rate the codec takes, or nullopt when no bit rate should be given.
    std::optional<long long> (*bitRate)(long long wanted, std::optional<int> rate,
                                        std::optional<int> channels) = nullptr;
};
AudioCodecLimits audioLimits(std::string_view codec, std::string_view container);

// The entry of values nearest to wanted (ties go to the larger value).
int nearestOf(std::span<const int> values, int wanted);

} // namespace Encode
