/*
 * Checks how an old-style list of conversion options becomes the argument list for today's FFmpeg.
 * Most tests build a list with conversion(), pass it through translate(), which parses it and then
 * translates the request, and look up single options in the result with valueAfter() or holds().
 * Tables of rows cover codec names, quality, rates, sizes, filters and unusable values. The
 * container comes from the extension of the output name, so the same options can give different
 * arguments in another row.
 */
#include "Translation.h"

#include "PictureFit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using Encode::ParsedCommand;
using Encode::Translation;
using Args = std::vector<std::string>;

namespace {

// A list that does not parse as a conversion is recorded as a failure with the parser's message,
// but the translation still runs, because EXPECT does not leave the function and a Translation has
// to be returned.
Translation translate(const Args& dialect) {
    const ParsedCommand parsed = Encode::parseDialect(dialect);
    EXPECT_EQ(parsed.kind, ParsedCommand::Kind::Conversion) << parsed.error;
    return Encode::translateConversion(parsed.request);
}

// A conversion of in.avi to out.EXT with the given options between input and output.
Args conversion(const Args& options, const std::string& extension) {
    Args dialect{"-i", "in.avi"};
    dialect.insert(dialect.end(), options.begin(), options.end());
    // The output name ends the list and its extension is the only thing that tells the translation
    // which container is wanted. The name out.mp4, for example, selects the MP4 rules in the tests
    // below.
    dialect.insert(dialect.end(), {"-y", "out." + extension});
    return dialect;
}

// Looks at the first place where the option stands. The result is nullopt both when the option is
// absent and when it is the last word, so a row that expects nullopt checks that the option was
// left out.
std::optional<std::string> valueAfter(const Args& arguments, const std::string& option) {
    const auto it = std::find(arguments.begin(), arguments.end(), option);
    if (it == arguments.end() || it + 1 == arguments.end())
        return std::nullopt;
    return *(it + 1);
}

// Compares whole words, so looking for -s is not satisfied by -sn or -ss.
bool holds(const Args& arguments, const std::string& word) {
    return std::find(arguments.begin(), arguments.end(), word) != arguments.end();
}

// Makes one line of the words, for the message of a failed check and for searching all notes at
// once.
std::string joined(const Args& words) {
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

} // namespace

TEST(Translation, ProbeKeepsTheConsoleOutputAsItIs) {
    // The file: prefix is what keeps a name that begins with a dash from being read as an option.
    EXPECT_EQ(Encode::probeArguments("-x y.avi"), (Args{"-nostdin", "-i", "file:-x y.avi"}));
}

TEST(Translation, AFullConversionInTodaysOptions) {
    // The whole list is compared, so the order of the arguments counts here and not only their
    // presence. The -s, -aspect and -r of the input are gone from the result: the limit filter and
    // -fpsmax take their place. A -vol of 128 becomes 128/256, half the loudness, and libfaac
    // becomes aac.
    const Translation t =
        translate({"-i",      "/in/a b.avi", "-vcodec", "libx264", "-s",  "320x240",
                   "-aspect", "4:3",         "-b",      "400000",  "-r",  "25",
                   "-acodec", "libfaac",     "-vol",    "128",     "-ab", "128000",
                   "-ac",     "2",           "-ar",     "44100",   "-y",  "/out/a b.mp4"});
    // A phone's or a browser's MP4: the frame and rate are the most the output gets.
    EXPECT_EQ(t.arguments, (Args{"-nostdin",
                                 "-i",
                                 "file:/in/a b.avi",
                                 "-c:v",
                                 "libx264",
                                 "-vf",
                                 Encode::pictureLimitFilter({320, 240}),
                                 "-pix_fmt",
                                 "yuv420p",
                                 "-b:v",
                                 "400000",
                                 "-fpsmax",
                                 "25",
                                 "-c:a",
                                 "aac",
                                 "-af",
                                 "volume=128/256",
                                 "-ac",
                                 "2",
                                 "-ar",
                                 "44100",
                                 "-b:a",
                                 "128000",
                                 "-sn",
                                 "-dn",
                                 "-y",
                                 "file:/out/a b.mp4"}));
    // A note tells of a value that had to be changed to suit the codec or container. The values
    // here are all usable as given, so there must be none.
    EXPECT_TRUE(t.notes.empty()) << joined(t.notes);
}

TEST(Translation, NoVideoOptionsMeansAnAudioOnlyOutput) {
    // None of the given options concerns pictures. That alone has to produce -vn, since FFmpeg
    // would otherwise take along a video stream of the input when the container can hold one.
    const Translation t = translate(
        conversion({"-acodec", "libmp3lame", "-ab", "128000", "-ac", "2", "-ar", "44100"}, "mp3"));
    EXPECT_TRUE(holds(t.arguments, "-vn"));
    EXPECT_FALSE(holds(t.arguments, "-c:v"));
    EXPECT_EQ(valueAfter(t.arguments, "-c:a"), "libmp3lame");
}

TEST(Translation, DisabledAudioDropsEveryAudioOption) {
    // The -an stands in the middle, with audio options on both sides of it, so the test also shows
    // that its place does not matter: those before it are dropped as well as those after it.
    const Translation t =
        translate(conversion({"-vcodec", "mpeg4", "-r", "25", "-acodec", "libmp3lame", "-vol", "0",
                              "-an", "-ab", "128000", "-ac", "2", "-ar", "44100"},
                             "avi"));
    EXPECT_TRUE(holds(t.arguments, "-an"));
    for (const char* option : {"-c:a", "-af", "-b:a", "-ac", "-ar"})
        EXPECT_FALSE(holds(t.arguments, option)) << option;
}

TEST(Translation, OldCodecNamesBecomeTodaysEncoders) {
    // The LIBFAAC row shows that the case of a name does not matter. The last row shows that an
    // unknown name is passed on unchanged, so an encoder the table has never heard of can still be
    // used.
    const struct {
        const char* given;
        const char* option;
        const char* current;
    } cases[] = {
        {"libfaac", "-acodec", "aac"},
        {"faac", "-acodec", "aac"},
        {"mp3", "-acodec", "libmp3lame"},
        {"vorbis", "-acodec", "libvorbis"},
        {"opus", "-acodec", "libopus"},
        {"ac3", "-acodec", "ac3"},
        {"LIBFAAC", "-acodec", "aac"},
        {"xvid", "-vcodec", "libxvid"},
        {"h264", "-vcodec", "libx264"},
        {"x264", "-vcodec", "libx264"},
        {"vp8", "-vcodec", "libvpx"},
        {"vp9", "-vcodec", "libvpx-vp9"},
        {"theora", "-vcodec", "libtheora"},
        {"mpeg2video", "-vcodec", "mpeg2video"},
        {"some_future_codec", "-vcodec", "some_future_codec"},
    };
    for (const auto& c : cases) {
        const Translation t = translate(conversion({c.option, c.given}, "mkv"));
        // The codec goes in under its old option and is looked up under the new one: -vcodec comes
        // out as -c:v and -acodec as -c:a.
        const std::string option = std::string(c.option) == "-vcodec" ? "-c:v" : "-c:a";
        EXPECT_EQ(valueAfter(t.arguments, option), c.current) << c.given;
    }
}

TEST(Translation, SameQualitySuitsTheVideoCodec) {
    // Each codec has its own quality scale, so one -sameq needs different options. For libx264 and
    // the VPx encoders a lower -crf is better, while for libtheora a higher -q:v is better. The
    // VPx rows need -b:v too: libvpx takes it as the ceiling beside -crf, and with libvpx-vp9 a
    // value of 0 lifts the limit so that -crf alone decides.
    const struct {
        const char* codec;
        const char* extension;
        Args quality;
    } cases[] = {
        {"libx264", "mp4", {"-crf", "18"}},
        {"mpeg4", "avi", {"-q:v", "2"}},
        {"libxvid", "avi", {"-q:v", "2"}},
        {"mpeg1video", "mpg", {"-q:v", "2"}},
        {"mpeg2video", "vob", {"-q:v", "2"}},
        {"flv", "flv", {"-q:v", "2"}},
        {"wmv2", "wmv", {"-q:v", "2"}},
        {"libvpx", "webm", {"-crf", "10", "-b:v", "8M"}},
        {"libvpx-vp9", "webm", {"-crf", "24", "-b:v", "0"}},
        {"libtheora", "ogv", {"-q:v", "8"}},
    };
    for (const auto& c : cases) {
        const Translation t =
            translate(conversion({"-vcodec", c.codec, "-sameq", "-r", "25"}, c.extension));
        // Finds the first word of the expected run. The words after it are then compared as one
        // piece, so -crf 24 -b:v 0 must stand together in that order.
        const auto start = std::find(t.arguments.begin(), t.arguments.end(), c.quality.front());
        // This has to be an ASSERT: the next check steps forward from start, which would run past
        // the end of the list if nothing had been found.
        ASSERT_NE(start, t.arguments.end()) << c.codec << ": " << joined(t.arguments);
        EXPECT_EQ(Args(start, start + static_cast<long>(c.quality.size())), c.quality) << c.codec;
        // FFmpeg no longer knows -sameq and would refuse the whole command, so the word itself
        // must not get through.
        EXPECT_FALSE(holds(t.arguments, "-sameq")) << c.codec;
    }
}

// Each row: dialect options and container, then the value the named FFmpeg option must get
// (nullopt: the option must not be given).
struct ValueCase {
    // Printed together with the full argument list when a row fails, as the loop gives no other
    // sign of which row it was.
    const char* why;
    Args options;
    const char* extension;
    const char* ffmpegOption;
    std::optional<std::string> expected;
};

// Rates, bit rates, channel counts and sizes are moved to a value the codec takes, so that the
// encoder does not refuse them. What is allowed may depend on other options of the row: MP2 and
// Vorbis bit rates on the sample rate, AC-3 and Opus bit rates on the channels, MP3 rates on the
// container.
TEST(Translation, ValuesTheCodecOrContainerCannotTakeBecomeTheNearestTheyTake) {
    // Nearest is by plain distance: Opus at 32000 goes to 24000, which is 8000 away, and not to
    // 48000, which is 16000 away. MP3 in FLV at 16000 goes to 11025 (4975 away) before 22050 (6050
    // away). AC-3 at 300000 goes up to 320000. Below the lowest value the lowest is taken, so
    // MPEG-1 at 10 pictures a second gets 24000/1001. Odd sizes go down to even ones, but 1x1
    // becomes 2x2, as a side of 0 is no picture.
    const ValueCase cases[] = {
        // Opus rates
        {"opus 44100", {"-acodec", "libopus", "-ar", "44100"}, "opus", "-ar", "48000"},
        {"opus 11025", {"-acodec", "libopus", "-ar", "11025"}, "opus", "-ar", "12000"},
        {"opus 22050", {"-acodec", "libopus", "-ar", "22050"}, "webm", "-ar", "24000"},
        {"opus 32000", {"-acodec", "libopus", "-ar", "32000"}, "opus", "-ar", "24000"},
        {"opus 8000 kept", {"-acodec", "libopus", "-ar", "8000"}, "opus", "-ar", "8000"},
        {"opus mono bit rate",
         {"-acodec", "libopus", "-ab", "320000", "-ac", "1"},
         "opus",
         "-b:a",
         "256000"},
        {"opus stereo bit rate",
         {"-acodec", "libopus", "-ab", "320000", "-ac", "2"},
         "opus",
         "-b:a",
         "320000"},
        // FLV stores MP3 at three rates only; AAC at any
        {"flv mp3 48000", {"-acodec", "libmp3lame", "-ar", "48000"}, "flv", "-ar", "44100"},
        {"flv mp3 8000", {"-acodec", "mp3", "-ar", "8000"}, "flv", "-ar", "11025"},
        {"flv mp3 16000", {"-acodec", "libmp3lame", "-ar", "16000"}, "flv", "-ar", "11025"},
        {"flv mp3 32000", {"-acodec", "libmp3lame", "-ar", "32000"}, "flv", "-ar", "22050"},
        {"flv mp3 no rate", {"-vcodec", "flv", "-acodec", "libmp3lame"}, "flv", "-ar", "44100"},
        {"flv aac 8000", {"-acodec", "libfaac", "-ar", "8000"}, "flv", "-ar", "8000"},
        {"mp4 mp3 8000", {"-acodec", "libmp3lame", "-ar", "8000"}, "mp4", "-ar", "16000"},
        {"mov mp3 8000", {"-acodec", "libmp3lame", "-ar", "8000"}, "mov", "-ar", "8000"},
        // MP2 rates and bit rates
        {"mp2 8000", {"-acodec", "mp2", "-ar", "8000"}, "mpg", "-ar", "16000"},
        {"mp2 low rate bit rate",
         {"-acodec", "mp2", "-ab", "10200", "-ar", "16000"},
         "mpg",
         "-b:a",
         "8000"},
        {"mp2 high rate bit rate",
         {"-acodec", "mp2", "-ab", "10200", "-ar", "48000"},
         "mpg",
         "-b:a",
         "32000"},
        {"mp2 low rate top",
         {"-acodec", "mp2", "-ab", "320000", "-ar", "22050"},
         "mpg",
         "-b:a",
         "160000"},
        {"mp2 listed kept",
         {"-acodec", "mp2", "-ab", "224000", "-ar", "44100"},
         "mpg",
         "-b:a",
         "224000"},
        {"mp2 rate unknown", {"-acodec", "mp2", "-ab", "320000"}, "mpg", "-b:a", "160000"},
        {"mp2 channels", {"-acodec", "mp2", "-ac", "6"}, "mpg", "-ac", "2"},
        // AC-3
        {"ac3 22050", {"-acodec", "ac3", "-ar", "22050"}, "ac3", "-ar", "32000"},
        {"ac3 8000", {"-acodec", "ac3", "-ar", "8000"}, "ac3", "-ar", "32000"},
        {"ac3 stereo low", {"-acodec", "ac3", "-ab", "10200", "-ac", "2"}, "ac3", "-b:a", "32000"},
        {"ac3 surround low",
         {"-acodec", "ac3", "-ab", "10200", "-ac", "6"},
         "ac3",
         "-b:a",
         "96000"},
        {"ac3 between", {"-acodec", "ac3", "-ab", "300000", "-ac", "2"}, "vob", "-b:a", "320000"},
        // MP3 and WMA channel counts and bit rates
        {"mp3 channels", {"-acodec", "libmp3lame", "-ac", "6"}, "mp3", "-ac", "2"},
        {"wma channels", {"-acodec", "wmav2", "-ac", "6"}, "wma", "-ac", "2"},
        {"wma low bit rate", {"-acodec", "wmav2", "-ab", "10200"}, "wmv", "-b:a", "24000"},
        {"aac surround kept", {"-acodec", "aac", "-ac", "6"}, "m4a", "-ac", "6"},
        // Vorbis bit-rate ranges
        {"vorbis low",
         {"-acodec", "libvorbis", "-ab", "10200", "-ac", "1", "-ar", "44100"},
         "ogg",
         "-b:a",
         "32000"},
        {"vorbis high",
         {"-acodec", "libvorbis", "-ab", "320000", "-ac", "1", "-ar", "22050"},
         "ogg",
         "-b:a",
         "89000"},
        {"vorbis surround",
         {"-acodec", "vorbis", "-ab", "64000", "-ac", "6", "-ar", "48000"},
         "webm",
         "-b:a",
         "85000"},
        {"vorbis fits",
         {"-acodec", "libvorbis", "-ab", "128000", "-ac", "2", "-ar", "44100"},
         "ogg",
         "-b:a",
         "128000"},
        {"vorbis unknown rate",
         {"-acodec", "libvorbis", "-ab", "10200", "-ac", "2"},
         "ogg",
         "-b:a",
         std::nullopt},
        // Video
        {"x264 odd size", {"-vcodec", "libx264", "-s", "321x241"}, "avi", "-s", "320x240"},
        {"xvid odd size", {"-vcodec", "xvid", "-s", "175x143"}, "avi", "-s", "174x142"},
        {"wmv2 odd size", {"-vcodec", "wmv2", "-s", "1x1"}, "avi", "-s", "2x2"},
        {"mpeg4 odd size kept", {"-vcodec", "mpeg4", "-s", "321x241"}, "avi", "-s", "321x241"},
        {"x264 kept size evened",
         {"-vcodec", "libx264", "-r", "25"},
         "mp4",
         "-vf",
         "scale=trunc(iw/2)*2:trunc(ih/2)*2"},
        {"mpeg4 kept size untouched", {"-vcodec", "mpeg4", "-r", "25"}, "avi", "-vf", std::nullopt},
        {"mpeg1 15", {"-vcodec", "mpeg1video", "-r", "15"}, "mpg", "-r", "24000/1001"},
        {"mpeg1 10", {"-vcodec", "mpeg1video", "-r", "10"}, "mpg", "-r", "24000/1001"},
        {"mpeg1 29.97", {"-vcodec", "mpeg1video", "-r", "29.97"}, "mpg", "-r", "30000/1001"},
        {"mpeg1 25", {"-vcodec", "mpeg1video", "-r", "25"}, "mpg", "-r", "25"},
        {"mpeg2 takes 15", {"-vcodec", "mpeg2video", "-r", "15"}, "vob", "-r", "15"},
        {"x264 29.97", {"-vcodec", "libx264", "-r", "29.97"}, "mp4", "-fpsmax", "29.97"},
        {"x264 fraction",
         {"-vcodec", "libx264", "-r", "30000/1001"},
         "mkv",
         "-fpsmax",
         "30000/1001"},
    };
    // Two kinds of row check more than a replaced value. The FLV row without a rate expects an -ar
    // that nobody gave, and the Vorbis row without a sample rate expects no -b:a at all, because
    // the allowed range cannot be told without it.
    for (const ValueCase& c : cases) {
        const Translation t = translate(conversion(c.options, c.extension));
        // Both sides are optional, so one comparison covers a wrong value, a missing option and an
        // option that should not be there.
        EXPECT_EQ(valueAfter(t.arguments, c.ffmpegOption), c.expected)
            << c.why << ": " << joined(t.arguments);
    }
}

TEST(Translation, AdjustmentsAreExplainedWithoutProgressWords) {
    // Several values of this one conversion are unusable: the rate of 10 becomes 24000/1001, the
    // sample rate of 44100 becomes 48000 for Opus, and 320000 for a single channel becomes 256000.
    const Translation t =
        translate(conversion({"-vcodec", "mpeg1video", "-s", "321x240", "-r", "10", "-acodec",
                              "libopus", "-ab", "320000", "-ac", "1", "-ar", "44100"},
                             "mpg"));
    // The notes are searched as one text, so the test does not depend on how many notes there are
    // or which of them names a value.
    const std::string text = joined(t.notes);
    for (const char* mention : {"24000/1001", "48000", "256000"})
        EXPECT_NE(text.find(mention), std::string::npos) << text;
    // The progress parser reads "frame" and "time=" from the encoder's output.
    EXPECT_EQ(text.find("frame"), std::string::npos) << text;
    // A note containing either word could be taken for a progress report, so new wording for a
    // note has to avoid both.
    EXPECT_EQ(text.find("time="), std::string::npos) << text;
}

TEST(Translation, AGivenFrameSizeIsFilledWithoutStretching) {
    // The expected filters come from the same helpers the translation is meant to use. The rows
    // therefore check which frame and which aspect reach the filter, not the text of the filter.
    // In the evened row the frame handed over is 320x240 and not the given 321x241.
    const struct {
        const char* why;
        Args options;
        const char* extension;
        std::optional<std::string> filter;
    } cases[] = {
        {"size and aspect",
         {"-vcodec", "mpeg4", "-s", "320x180", "-aspect", "16:9"},
         "avi",
         Encode::pictureFitFilter({320, 180}, "16:9")},
        {"decimal aspect",
         {"-vcodec", "mpeg4", "-s", "320x136", "-aspect", "2.35"},
         "avi",
         Encode::pictureFitFilter({320, 136}, "2.35")},
        {"size alone: square pixels",
         {"-vcodec", "mpeg4", "-s", "320x180"},
         "avi",
         Encode::pictureFitFilter({320, 180}, std::nullopt)},
        {"unusable aspect: square pixels",
         {"-vcodec", "mpeg4", "-s", "320x180", "-aspect", "wide"},
         "avi",
         Encode::pictureFitFilter({320, 180}, std::nullopt)},
        {"the evened size is filled",
         {"-vcodec", "libx264", "-s", "321x241", "-aspect", "4:3"},
         "avi",
         Encode::pictureFitFilter({320, 240}, "4:3")},
        {"a phone's frame is the largest, whatever its aspect",
         {"-vcodec", "libx264", "-s", "1280x720", "-aspect", "16:9"},
         "mp4",
         Encode::pictureLimitFilter({1280, 720})},
        {"kept size: nothing to fit", {"-vcodec", "mpeg4", "-aspect", "16:9"}, "avi", std::nullopt},
        {"unusable size: nothing to fit", {"-vcodec", "mpeg4", "-s", "x"}, "avi", std::nullopt},
    };
    for (const auto& c : cases) {
        const Translation t = translate(conversion(c.options, c.extension));
        EXPECT_EQ(valueAfter(t.arguments, "-vf"), c.filter) << c.why << ": " << joined(t.arguments);
        // valueAfter() sees only the first -vf. A second one would go unnoticed there, yet FFmpeg
        // would use it in place of the first, so the number is checked as well.
        EXPECT_EQ(std::count(t.arguments.begin(), t.arguments.end(), "-vf"), c.filter ? 1 : 0)
            << c.why;
    }
}

// Players of phones, tablets, browsers and consoles take any size and rate, so the preset's are
// the largest; MPEG-1/2 (DVD, Video CD), AVI players and codecs the adapter does not know keep
// them exactly.
TEST(Translation, AFrameAndRateAreTheLargestOnlyWherePlayersTakeAny) {
    // Codec and container decide together: mpeg4 is limited in mp4 but exact in avi, and libx264
    // is limited in mkv but exact in avi. The h263 row stands for a codec without a rule of its
    // own, which falls to the exact side.
    const struct {
        const char* codec;
        const char* extension;
        bool largest;
    } cases[] = {
        {"libx264", "mp4", true},     {"libx264", "m4v", true},     {"libx264", "mkv", true},
        {"libvpx-vp9", "webm", true}, {"libvpx", "webm", true},     {"wmv2", "wmv", true},
        {"mpeg4", "mp4", true},       {"libtheora", "ogv", true},   {"flv", "flv", true},
        {"mpeg2video", "mpg", false}, {"mpeg2video", "vob", false}, {"mpeg1video", "mpg", false},
        {"libxvid", "avi", false},    {"mpeg4", "avi", false},      {"libx264", "avi", false},
        {"h263", "3gp", false},
    };
    for (const auto& c : cases) {
        const Translation t = translate(conversion(
            {"-vcodec", c.codec, "-s", "640x360", "-aspect", "16:9", "-r", "25"}, c.extension));
        const std::string why = std::string(c.codec) + " in " + c.extension;
        // The two ways exclude each other. An exact output carries -s, -aspect and -r; a limited
        // one carries none of them, since they would force the very frame and rate that are meant
        // only as a ceiling, and has -fpsmax and the limit filter instead.
        EXPECT_EQ(holds(t.arguments, "-s"), !c.largest) << why;
        EXPECT_EQ(holds(t.arguments, "-aspect"), !c.largest) << why;
        EXPECT_EQ(holds(t.arguments, "-r"), !c.largest) << why;
        EXPECT_EQ(holds(t.arguments, "-fpsmax"), c.largest) << why;
        EXPECT_EQ(valueAfter(t.arguments, "-vf"),
                  c.largest ? Encode::pictureLimitFilter({640, 360})
                            : Encode::pictureFitFilter({640, 360}, "16:9"))
            << why;
    }
}

TEST(Translation, VolumeBecomesAFilterOfTheValueOver256) {
    // A value of 256 is the unchanged loudness and needs no filter, 512 doubles it. A negative
    // value counts as 0, which is silence, while a text that is no number leaves the sound as it
    // is.
    const struct {
        const char* vol;
        std::optional<std::string> filter;
    } cases[] = {{"0", "volume=0/256"}, {"64", "volume=64/256"}, {"512", "volume=512/256"},
                 {"256", std::nullopt}, {"-5", "volume=0/256"},  {"loud", std::nullopt}};
    for (const auto& c : cases) {
        const Translation t = translate(conversion({"-acodec", "aac", "-vol", c.vol}, "m4a"));
        EXPECT_EQ(valueAfter(t.arguments, "-af"), c.filter) << c.vol;
    }
}

TEST(Translation, UnusableValuesAreLeftOutRatherThanFailing) {
    // A dropped option leaves the choice to FFmpeg, where a bad value would end the whole
    // conversion. The rows next to the bad ones keep the check from being too strict: 1.85 and
    // 30000/1001 pass as they were written, and 800k is written out as 800000. The nan row matters
    // because common number parsers accept that word.
    const ValueCase cases[] = {
        {"size without numbers", {"-vcodec", "mpeg4", "-s", "x"}, "avi", "-s", std::nullopt},
        {"upper-case cross", {"-vcodec", "mpeg4", "-s", "320X240"}, "avi", "-s", std::nullopt},
        {"aspect text", {"-vcodec", "mpeg4", "-aspect", "wide"}, "avi", "-aspect", std::nullopt},
        {"aspect zero", {"-vcodec", "mpeg4", "-aspect", "0:3"}, "avi", "-aspect", std::nullopt},
        {"aspect decimal", {"-vcodec", "mpeg4", "-aspect", "1.85"}, "avi", "-aspect", "1.85"},
        {"rate text", {"-vcodec", "mpeg4", "-r", "fast"}, "avi", "-r", std::nullopt},
        {"rate nan", {"-vcodec", "mpeg4", "-r", "nan"}, "avi", "-r", std::nullopt},
        {"rate fraction", {"-vcodec", "mpeg4", "-r", "30000/1001"}, "avi", "-r", "30000/1001"},
        {"video bit rate k", {"-vcodec", "mpeg4", "-b", "800k"}, "avi", "-b:v", "800000"},
        {"video bit rate text", {"-vcodec", "mpeg4", "-b", "Keep"}, "avi", "-b:v", std::nullopt},
        {"channels zero", {"-acodec", "aac", "-ac", "0"}, "m4a", "-ac", std::nullopt},
        {"sample rate text", {"-acodec", "aac", "-ar", "CD"}, "m4a", "-ar", std::nullopt},
        {"audio bit rate text", {"-acodec", "aac", "-ab", "good"}, "m4a", "-b:a", std::nullopt},
        {"start text", {"-vcodec", "mpeg4", "-ss", "soon"}, "avi", "-ss", std::nullopt},
        {"start below zero", {"-vcodec", "mpeg4", "-ss", "-1"}, "avi", "-ss", std::nullopt},
        {"no pictures", {"-vcodec", "mpeg4", "-vframes", "0"}, "avi", "-frames:v", std::nullopt},
    };
    for (const ValueCase& c : cases) {
        const Translation t = translate(conversion(c.options, c.extension));
        EXPECT_EQ(valueAfter(t.arguments, c.ffmpegOption), c.expected)
            << c.why << ": " << joined(t.arguments);
    }
}

// A preview: one picture from a point of the input, with the conversion's own filters.
TEST(Translation, APreviewStartsInTheInputAndWritesOnePicture) {
    const Translation t = translate(conversion({"-vcodec", "mpeg2video", "-s", "720x576", "-aspect",
                                                "16:9", "-ss", "1.25", "-vframes", "1", "-an"},
                                               "mpg"));
    // Gives the position of a word, or the length of the list when it is absent. A missing -ss
    // would thus count as standing after -i and fail the comparison below.
    const auto at = [&](const std::string& word) {
        return std::find(t.arguments.begin(), t.arguments.end(), word) - t.arguments.begin();
    };
    EXPECT_EQ(valueAfter(t.arguments, "-ss"), "1.25");
    // Before -i the option makes FFmpeg seek in the input. After it, everything up to that point
    // would be decoded and thrown away first, which is slow for a preview late in a long film.
    EXPECT_LT(at("-ss"), at("-i")) << joined(t.arguments);
    EXPECT_EQ(valueAfter(t.arguments, "-frames:v"), "1");
    // MPEG-2 in mpg keeps its frame exactly, so the preview must show the fitted 720x576 picture
    // that the real conversion would write.
    EXPECT_EQ(valueAfter(t.arguments, "-vf"), Encode::pictureFitFilter({720, 576}, "16:9"));
    EXPECT_TRUE(holds(t.arguments, "-an"));
    // Without video options neither is a reason to write video.
    const Translation sound =
        translate(conversion({"-acodec", "mp3", "-ss", "1", "-vframes", "1"}, "mp3"));
    // Here -ss and -vframes come with an audio codec alone. If -vframes counted as a video option,
    // an audio conversion would suddenly get a picture stream.
    EXPECT_FALSE(holds(sound.arguments, "-frames:v"));
    EXPECT_TRUE(holds(sound.arguments, "-vn"));
}

TEST(Translation, WithoutACodecTheContainersOwnIsUsedAndItsLimitsApply) {
    // The codec is chosen first and its limits are applied afterwards. With no codec given, mpg
    // still turns a rate of 15 into 24000/1001, and opus turns 44100 into 48000. The VOB row shows
    // that the case of the extension does not matter. For an unknown container no codec is named
    // and FFmpeg decides.
    const ValueCase cases[] = {
        {"webm video", {"-r", "25"}, "webm", "-c:v", "libvpx-vp9"},
        {"vob video", {"-r", "25"}, "VOB", "-c:v", "mpeg2video"},
        {"mpg 15", {"-r", "15"}, "mpg", "-r", "24000/1001"},
        {"opus audio", {"-ar", "44100"}, "opus", "-ar", "48000"},
        {"unknown container", {"-ar", "44100"}, "xyz", "-c:a", std::nullopt},
    };
    for (const ValueCase& c : cases) {
        const Translation t = translate(conversion(c.options, c.extension));
        EXPECT_EQ(valueAfter(t.arguments, c.ffmpegOption), c.expected)
            << c.why << ": " << joined(t.arguments);
    }
}
