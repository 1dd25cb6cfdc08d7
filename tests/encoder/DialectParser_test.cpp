/*
 * Pins down how parseDialect reads an encoder argument list and sorts it into a probe, a
 * conversion or a refusal. The tests call the parser directly and start no program, so they cover
 * syntax only. They look at the kind first, because the request fields matter for an accepted
 * command and the error text for a refused one. Between them they fix which word counts as a path,
 * an option or an option's value, and which of two conflicting options wins.
 */
#include "DialectParser.h"

#include <gtest/gtest.h>

using Encode::ConversionRequest;
using Encode::ParsedCommand;
using Encode::parseDialect;
using Args = std::vector<std::string>;

TEST(DialectParser, ProbeIsExactlyTheInputOption) {
    const ParsedCommand probe = parseDialect({"-i", "/v/-odd name.avi"});
    EXPECT_EQ(probe.kind, ParsedCommand::Kind::Probe);
    EXPECT_EQ(probe.request.input, "/v/-odd name.avi");
}

TEST(DialectParser, ReadsAFullConversion) {
    const ParsedCommand parsed =
        parseDialect({"-i",      "/in/a b.avi", "-vcodec", "libx264", "-s",  "320x240",
                      "-aspect", "4:3",         "-b",      "400000",  "-r",  "25",
                      "-acodec", "libfaac",     "-vol",    "128",     "-ab", "128000",
                      "-ac",     "2",           "-ar",     "44100",   "-y",  "/out/a b.mp4"});
    ASSERT_EQ(parsed.kind, ParsedCommand::Kind::Conversion) << parsed.error;
    const ConversionRequest& r = parsed.request;
    EXPECT_EQ(r.input, "/in/a b.avi");
    EXPECT_EQ(r.output, "/out/a b.mp4");
    EXPECT_EQ(r.videoCodec, "libx264");
    EXPECT_EQ(r.size, "320x240");
    EXPECT_EQ(r.aspect, "4:3");
    EXPECT_EQ(r.videoBitrate, "400000");
    EXPECT_FALSE(r.sameQuality);
    EXPECT_EQ(r.frameRate, "25");
    EXPECT_EQ(r.audioCodec, "libfaac");
    EXPECT_EQ(r.volume, "128");
    EXPECT_EQ(r.audioBitrate, "128000");
    EXPECT_EQ(r.channels, "2");
    EXPECT_EQ(r.sampleRate, "44100");
    EXPECT_FALSE(r.audioDisabled);
    EXPECT_TRUE(r.wantsVideo());
}

// A value is missing when the next word is itself an option. Here -b is followed by -r, so the bit
// rate stays unset and -r still gets its 25; -ab, -ac and -ar stand in a row and all end up unset.
// None of this makes the command a refusal.
TEST(DialectParser, MissingValuesLeaveTheirOptionAbsent) {
    // An empty preset value leaves the option without its value.
    const ParsedCommand parsed =
        parseDialect({"-i", "in.avi", "-vcodec", "mpeg4", "-b", "-r", "25", "-acodec", "", "-an",
                      "-ab", "-ac", "-ar", "-y", "out.avi"});
    ASSERT_EQ(parsed.kind, ParsedCommand::Kind::Conversion) << parsed.error;
    const ConversionRequest& r = parsed.request;
    EXPECT_FALSE(r.videoBitrate);
    EXPECT_EQ(r.frameRate, "25");
    EXPECT_FALSE(r.audioCodec);
    EXPECT_TRUE(r.audioDisabled);
    EXPECT_FALSE(r.audioBitrate);
    EXPECT_FALSE(r.channels);
    EXPECT_FALSE(r.sampleRate);
}

TEST(DialectParser, PathsStayWholeWhateverTheyLookLike) {
    // Position decides what a path is, not its look. In the first row the words are -i -an ... -y
    // -y: the word after -i is the input and the last word is the output, though both are spelled
    // like options.
    const struct {
        const char* input;
        const char* output;
    } cases[] = {{"-an", "-y"}, {"-vol", "-out.mp3"}, {"", "o.mp3"}, {" two  blanks ", "ä ö.mp3"}};
    for (const auto& c : cases) {
        const ParsedCommand parsed =
            parseDialect({"-i", c.input, "-acodec", "libmp3lame", "-y", c.output});
        ASSERT_EQ(parsed.kind, ParsedCommand::Kind::Conversion) << c.input << " " << parsed.error;
        EXPECT_EQ(parsed.request.input, c.input);
        EXPECT_EQ(parsed.request.output, c.output);
        // An input named -an or -vol that was also read as an option would show up in these two
        // fields.
        EXPECT_FALSE(parsed.request.audioDisabled) << c.input;
        EXPECT_FALSE(parsed.request.volume) << c.input;
    }
}

// The options are two answers to one question, so reading one clears the other. Were both kept,
// the translation would have to choose without knowing their order.
TEST(DialectParser, TheLaterOfSameQualityAndBitRateWins) {
    const ParsedCommand sameLast =
        parseDialect({"-i", "a", "-b", "800000", "-sameq", "-acodec", "aac", "-y", "b.mp4"});
    EXPECT_TRUE(sameLast.request.sameQuality);
    EXPECT_FALSE(sameLast.request.videoBitrate);
    const ParsedCommand rateLast =
        parseDialect({"-i", "a", "-sameq", "-b", "800000", "-acodec", "aac", "-y", "b.mp4"});
    EXPECT_FALSE(rateLast.request.sameQuality);
    EXPECT_EQ(rateLast.request.videoBitrate, "800000");
}

TEST(DialectParser, OnlyOptionsWithValuesAskForVideo) {
    // A bare -vcodec does not ask for video, while -sameq, which takes no value, does. A frame
    // rate alone is enough too.
    const struct {
        Args arguments;
        bool video;
    } cases[] = {
        {{"-i", "a", "-acodec", "aac", "-ab", "64000", "-y", "b.m4a"}, false},
        {{"-i", "a", "-vcodec", "-acodec", "aac", "-y", "b.m4a"}, false},
        {{"-i", "a", "-sameq", "-acodec", "aac", "-y", "b.mp4"}, true},
        {{"-i", "a", "-r", "25", "-acodec", "aac", "-y", "b.mp4"}, true},
        {{"-i", "a", "-vcodec", "mpeg4", "-y", "b.avi"}, true},
    };
    for (const auto& c : cases) {
        const ParsedCommand parsed = parseDialect(c.arguments);
        ASSERT_EQ(parsed.kind, ParsedCommand::Kind::Conversion) << parsed.error;
        // Index 2 is the first word after the input, which exists in each row and serves as the
        // label.
        EXPECT_EQ(parsed.request.wantsVideo(), c.video) << c.arguments[2];
    }
}

TEST(DialectParser, RefusesWhatTheDialectDoesNotHold) {
    const struct {
        Args arguments;
        // A fragment of the message, searched for within the error, so the wording around it may
        // change freely.
        const char* complaint;
    } cases[] = {
        {{}, "-y OUTPUT"},
        {{"-i"}, "-y OUTPUT"},
        {{"-i", "a", "-y"}, "-y OUTPUT"},
        {{"-i", "a", "-acodec", "aac", "b.mp4"}, "-y OUTPUT"},
        {{"-i", "a", "-vf", "scale=2:2", "-y", "b.mp4"}, "unknown option \"-vf\""},
        {{"-i", "a", "-acodec", "aac", "k", "-y", "b.mp4"}, "unexpected argument \"k\""},
        {{"-acodec", "aac", "-y", "b.mp4"}, "no input file"},
        {{"-acodec", "aac", "-i", "-y", "b.mp4"}, "-i needs an input file"},
        {{"-i", "a", "-b", "400000", "-i", "/etc/passwd", "-y", "b.mp4"},
         "more than one input file"},
    };
    for (const auto& c : cases) {
        const ParsedCommand parsed = parseDialect(c.arguments);
        EXPECT_EQ(parsed.kind, ParsedCommand::Kind::Refused) << c.complaint;
        EXPECT_NE(parsed.error.find(c.complaint), std::string::npos) << parsed.error;
    }
}
