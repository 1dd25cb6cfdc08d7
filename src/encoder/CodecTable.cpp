/*
 * Answers questions about codecs and containers from constant tables: today's name of a codec, a
 * container's default codecs, and the limits on picture, sample rate, channels and bit rate.
 * Except for old codec names, table lookups compare exactly, so names should first go through
 * currentCodecName and containerOf. An unlisted name yields empty or default limits, which mean no
 * restriction. audioLimits also combines the codec's sample rates with the container's and hands
 * out the codec's bit-rate function for the caller to apply.
 */
#include "CodecTable.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Encode {

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowerCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return result;
}

// old must be in lower case, because currentCodecName lowers the name before comparing.
// Replacement is a single step, so current must not itself be an old name.
struct Alias {
    std::string_view old;
    std::string_view current;
};

// Names older FFmpeg builds knew that today's FFmpeg lacks or spells differently.
constexpr std::array<Alias, 16> kAliases{{
    {"libfaac", "aac"},
    {"faac", "aac"},
    {"libvo_aacenc", "aac"},
    {"libaacplus", "aac"},
    {"libfdk_aac", "aac"},
    {"xvid", "libxvid"},
    {"h264", "libx264"},
    {"x264", "libx264"},
    {"vp8", "libvpx"},
    {"vp9", "libvpx-vp9"},
    {"mp3", "libmp3lame"},
    {"lame", "libmp3lame"},
    {"vorbis", "libvorbis"},
    {"opus", "libopus"},
    {"theora", "libtheora"},
    {"msmpeg4v3", "msmpeg4"},
}};

struct ContainerRow {
    std::string_view extension;
    ContainerDefaults defaults;
};

// FFmpeg's own defaults, except 3GP, whose defaults (H.263 at fixed sizes, AMR) this FFmpeg
// cannot always write.
constexpr std::array<ContainerRow, 23> kContainers{{
    {"mp4", {"libx264", "aac"}},
    {"m4v", {"libx264", "aac"}},
    {"mov", {"libx264", "aac"}},
    {"m4a", {"libx264", "aac"}},
    {"3gp", {"mpeg4", "aac"}},
    {"3g2", {"mpeg4", "aac"}},
    {"mkv", {"libx264", "libvorbis"}},
    {"webm", {"libvpx-vp9", "libopus"}},
    {"avi", {"mpeg4", "libmp3lame"}},
    {"mpg", {"mpeg1video", "mp2"}},
    {"mpeg", {"mpeg1video", "mp2"}},
    {"vob", {"mpeg2video", "mp2"}},
    {"flv", {"flv", "libmp3lame"}},
    {"wmv", {"msmpeg4", "wmav2"}},
    {"wma", {"msmpeg4", "wmav2"}},
    {"asf", {"msmpeg4", "wmav2"}},
    {"ogv", {"libtheora", "libvorbis"}},
    {"ogg", {"libtheora", "libvorbis"}},
    {"mp3", {"", "libmp3lame"}},
    {"opus", {"", "libopus"}},
    {"ac3", {"", "ac3"}},
    {"wav", {"", "pcm_s16le"}},
    {"flac", {"", "flac"}},
}};

// ---- video ----

constexpr std::array<Rational, 8> kMpeg1FrameRates{
    {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}, {50, 1}, {60000, 1001}, {60, 1}}};

// These lists hold option and value in turn, ready to be passed as separate arguments. The scales
// differ: a lower -crf or -q:v means better quality, but for libtheora a higher -q:v does.
constexpr std::array<std::string_view, 2> kX264Quality{"-crf", "18"};
constexpr std::array<std::string_view, 2> kQscaleQuality{"-q:v", "2"};
constexpr std::array<std::string_view, 4> kVp8Quality{"-crf", "10", "-b:v", "8M"};
// libvpx-vp9 needs the zero bit rate for -crf to mean pure constant quality; otherwise the bit
// rate acts as a cap.
constexpr std::array<std::string_view, 4> kVp9Quality{"-crf", "24", "-b:v", "0"};
constexpr std::array<std::string_view, 2> kTheoraQuality{"-q:v", "8"};

struct VideoRow {
    std::string_view codec;
    VideoCodecLimits limits;
};

// The limits hold spans into the constant arrays above, so copies returned by videoLimits stay
// valid for the whole run.
const std::array<VideoRow, 11> kVideoCodecs{{
    {"libx264", {true, true, {}, kX264Quality, true}},
    {"libxvid", {true, false, {}, kQscaleQuality, true}},
    {"wmv2", {true, false, {}, kQscaleQuality, true}},
    {"mpeg4", {false, false, {}, kQscaleQuality, true}},
    {"msmpeg4", {false, false, {}, kQscaleQuality, true}},
    {"flv", {false, false, {}, kQscaleQuality, true}},
    {"mpeg2video", {false, false, {}, kQscaleQuality, false}},
    {"mpeg1video", {false, false, kMpeg1FrameRates, kQscaleQuality, false}},
    {"libvpx", {false, false, {}, kVp8Quality, true}},
    {"libvpx-vp9", {false, true, {}, kVp9Quality, true}},
    {"libtheora", {false, true, {}, kTheoraQuality, true}},
}};

// ---- audio bit rates ----

std::optional<long long> nearestBitRate(std::span<const int> kilobits, long long wanted) {
    // kilobits must not be empty. The lists ascend and the comparison accepts equality, so a tie
    // goes to the higher rate: 88000 lies 8000 from both 80 and 96 kbit/s and becomes 96000.
    long long best = kilobits.front() * 1000LL;
    for (int k : kilobits) {
        const long long candidate = k * 1000LL;
        if (std::llabs(candidate - wanted) <= std::llabs(best - wanted))
            best = candidate;
    }
    return best;
}

constexpr std::array<int, 14> kMp2Mpeg1Kbits{32,  48,  56,  64,  80,  96,  112,
                                             128, 160, 192, 224, 256, 320, 384};
constexpr std::array<int, 14> kMp2LowRateKbits{8,  16, 24, 32,  40,  48,  56,
                                               64, 80, 96, 112, 128, 144, 160};
// The values common to both lists above, so that a choice made without knowing the sample rate is
// valid for either.
constexpr std::array<int, 9> kMp2AnyRateKbits{32, 48, 56, 64, 80, 96, 112, 128, 160};

// A wanted 200000 becomes 192000 at 44100 Hz, but 160000 at 24000 Hz or when the rate is unknown.
std::optional<long long> mp2BitRate(long long wanted, std::optional<int> rate, std::optional<int>) {
    if (!rate)
        return nearestBitRate(kMp2AnyRateKbits, wanted);
    if (*rate >= 32000)
        return nearestBitRate(kMp2Mpeg1Kbits, wanted);
    return nearestBitRate(kMp2LowRateKbits, wanted);
}

constexpr std::array<int, 19> kAc3Kbits{32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                        192, 224, 256, 320, 384, 448, 512, 576, 640};

std::optional<long long> ac3BitRate(long long wanted, std::optional<int>,
                                    std::optional<int> channels) {
    // Below this, bit allocation for five or six channels fails on busy sound.
    constexpr long long kSurroundFloor = 96000;
    // An unknown channel count is treated as surround, since the source may have more than two
    // channels. A wanted 64000 then becomes 96000, while stereo keeps 64000.
    const bool surround = !channels || *channels > 2;
    return nearestBitRate(kAc3Kbits, surround ? std::max(wanted, kSurroundFloor) : wanted);
}

std::optional<long long> wmav2BitRate(long long wanted, std::optional<int>, std::optional<int>) {
    // Only a lower bound is applied; higher wishes pass unchanged.
    return std::max(wanted, 24000LL);
}

std::optional<long long> opusBitRate(long long wanted, std::optional<int>,
                                     std::optional<int> channels) {
    // The upper bound grows with the channels: 512000 for stereo. An unknown count is taken as one
    // channel, which gives the lowest bound.
    return std::clamp(wanted, 500LL, 256000LL * channels.value_or(1));
}

struct VorbisRange {
    int rate;
    int channels;
    long long low;
    long long high;
};

// The managed bit-rate ranges libvorbis accepts, measured per rate and channel count.
constexpr std::array<VorbisRange, 27> kVorbisRanges{{
    {8000, 1, 8000, 41000},      {11025, 1, 13000, 49000},   {12000, 1, 13000, 49000},
    {16000, 1, 16000, 99000},    {22050, 1, 16000, 89000},   {24000, 1, 16000, 89000},
    {32000, 1, 31000, 189000},   {44100, 1, 32000, 239000},  {48000, 1, 32000, 239000},
    {8000, 2, 13000, 83000},     {11025, 2, 16000, 99000},   {12000, 2, 16000, 99000},
    {16000, 2, 24000, 199000},   {22050, 2, 31000, 180000},  {24000, 2, 31000, 180000},
    {32000, 2, 37000, 379000},   {44100, 2, 46000, 499000},  {48000, 2, 46000, 499000},
    {8000, 6, 48000, 251000},    {11025, 6, 73000, 299000},  {12000, 6, 73000, 299000},
    {16000, 6, 96000, 599000},   {22050, 6, 96000, 539000},  {24000, 6, 96000, 539000},
    {32000, 6, 181000, 1139000}, {44100, 6, 85000, 1439000}, {48000, 6, 85000, 1439000},
}};

std::optional<long long> vorbisBitRate(long long wanted, std::optional<int> rate,
                                       std::optional<int> channels) {
    // Without the rate and channel count the range is unknown: leave it to libvorbis.
    if (!rate || !channels)
        return std::nullopt;
    // Picks the row with the same channel count and the nearest sample rate, then clamps to its
    // range. A wanted 32000 in stereo becomes 46000 at 44100 Hz but stays 32000 at 22050 Hz.
    // Counts without rows, such as 3, give no bit rate.
    const VorbisRange* best = nullptr;
    for (const VorbisRange& row : kVorbisRanges) {
        if (row.channels != *channels)
            continue;
        if (!best || std::abs(row.rate - *rate) < std::abs(best->rate - *rate))
            best = &row;
    }
    if (!best)
        return std::nullopt;
    return std::clamp(wanted, best->low, best->high);
}

struct AudioRow {
    std::string_view codec;
    // Unused places are zero and are skipped by audioLimits, so an empty list means any rate.
    std::array<int, 13> rates; // zero-terminated
    int maxChannels;
    // Null where the table has no bit-rate rule; test it before calling.
    std::optional<long long> (*bitRate)(long long, std::optional<int>, std::optional<int>);
};

const std::array<AudioRow, 9> kAudioCodecs{{
    {"aac", {}, 8, nullptr},
    {"libmp3lame", {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}, 2, nullptr},
    {"mp2", {16000, 22050, 24000, 32000, 44100, 48000}, 2, mp2BitRate},
    {"ac3", {32000, 44100, 48000}, 6, ac3BitRate},
    {"wmav2", {}, 2, wmav2BitRate},
    {"libopus", {8000, 12000, 16000, 24000, 48000}, 8, opusBitRate},
    {"libvorbis", {}, 8, vorbisBitRate},
    {"flac", {}, 8, nullptr},
    {"pcm_s16le", {}, 0, nullptr},
}};

// FLV stores other audio than AAC only at these rates; MP4 takes no MP3 below 16 kHz.
constexpr std::array<int, 3> kFlvRates{11025, 22050, 44100};
constexpr std::array<int, 6> kMp4Mp3Rates{16000, 22050, 24000, 32000, 44100, 48000};

// An empty result means the container adds no rule of its own. The FLV rule also covers codecs
// that are not in kAudioCodecs.
std::span<const int> containerRates(std::string_view codec, std::string_view container) {
    if (container == "flv" && codec != "aac")
        return kFlvRates;
    if (container == "mp4" && codec == "libmp3lame")
        return kMp4Mp3Rates;
    return {};
}

} // namespace

std::string currentCodecName(std::string_view name) {
    // Case is ignored for the lookup only: "XviD" becomes "libxvid", but a name without an alias
    // keeps its own spelling.
    const std::string lower = lowerCase(name);
    for (const Alias& alias : kAliases)
        if (alias.old == lower)
            return std::string(alias.current);
    return std::string(name);
}

std::string containerOf(std::string_view outputPath) {
    // Cutting off the folders first keeps a dot in a folder name from counting: "/a.b/clip" has no
    // extension. Nor has ".mp4", whose only dot starts the name, while "clip.MP4" gives "mp4".
    const std::size_t slash = outputPath.find_last_of('/');
    const std::string_view name =
        slash == std::string_view::npos ? outputPath : outputPath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return lowerCase(name.substr(dot + 1));
}

ContainerDefaults containerDefaults(std::string_view container) {
    for (const ContainerRow& row : kContainers)
        if (row.extension == container)
            return row.defaults;
    return {};
}

VideoCodecLimits videoLimits(std::string_view codec) {
    for (const VideoRow& row : kVideoCodecs)
        if (row.codec == codec)
            return row.limits;
    return {};
}

bool givenFrameIsLargest(const VideoCodecLimits& limits, std::string_view container) {
    // So libxvid treats a given size as the largest in "mkv" but as exact in "avi".
    return limits.givenFrameIsLargest && container != "avi";
}

AudioCodecLimits audioLimits(std::string_view codec, std::string_view container) {
    AudioCodecLimits limits;
    for (const AudioRow& row : kAudioCodecs) {
        if (row.codec != codec)
            continue;
        for (int rate : row.rates)
            if (rate != 0)
                limits.sampleRates.push_back(rate);
        limits.maxChannels = row.maxChannels;
        limits.bitRate = row.bitRate;
    }
    const std::span<const int> fromContainer = containerRates(codec, container);
    if (fromContainer.empty())
        return limits;
    limits.containerRestrictsRates = true;
    // The codec takes any rate, as flac does, so the container's list alone decides.
    if (limits.sampleRates.empty()) {
        limits.sampleRates.assign(fromContainer.begin(), fromContainer.end());
        return limits;
    }
    // Keeps the rates both sides take, in the codec's order: libmp3lame in "flv" is left with
    // 11025, 22050 and 44100.
    std::vector<int> both;
    for (int rate : limits.sampleRates)
        if (std::find(fromContainer.begin(), fromContainer.end(), rate) != fromContainer.end())
            both.push_back(rate);
    // A codec the container cannot hold at all fails anyway; keep the codec's own list then.
    if (!both.empty())
        limits.sampleRates = std::move(both);
    return limits;
}

// values must not be empty. The second condition settles ties by size rather than by position, so
// the list need not be sorted: from 12000 and 16000, a wanted 14000 gives 16000.
int nearestOf(std::span<const int> values, int wanted) {
    int best = values.front();
    for (int value : values)
        if (std::abs(value - wanted) <= std::abs(best - wanted) &&
            (std::abs(value - wanted) < std::abs(best - wanted) || value > best))
            best = value;
    return best;
}

} // namespace Encode
