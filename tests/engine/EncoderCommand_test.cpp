/*
 * Checks how a preset, two paths and a destination name become an encoder command in two forms:
 * one line of text and a list of separate arguments. The text is compared character by character,
 * blanks included, while the list is checked for where one argument ends and the next begins. The
 * last test feeds the list to the dialect parser and reads input and output back, so builder and
 * parser have to agree.
 */
#include "engine/EncoderCommand.h"

#include "DialectParser.h"

#include <gtest/gtest.h>

namespace {

// The expected texts below spell out these values, so a change here has to be carried into them.
// The table tests take a fresh copy for each case and alter just the fields it is about.
Preset videoPreset() {
    Preset p;
    p.name = QStringLiteral("Phone");
    p.videoWidth = QStringLiteral("320");
    p.videoHeight = QStringLiteral("240");
    p.videoBitrate = QStringLiteral("400000");
    p.frameRate = QStringLiteral("25");
    p.aspectRatio = QStringLiteral("4:3");
    p.audioBitrate = QStringLiteral("128000");
    p.sampleRate = QStringLiteral("44100");
    p.channels = QStringLiteral("2");
    p.videoCodec = QStringLiteral("libx264");
    p.audioCodec = QStringLiteral("aac");
    return p;
}

} // namespace

TEST(EncoderCommand, BuildsTheOptionTextLetterForLetter) {
    struct Case {
        const char* name;
        void (*change)(Preset&);
        const char* destination;
        // Blanks count: the text begins with one, and two stand between -y and the quoted output
        // path.
        const char* expected;
    } cases[] = {
        {"plain video", [](Preset&) {}, "Phones",
         R"( -i "/in/a b.avi" -vcodec libx264 -s 320x240 -aspect 4:3 -b 400000 -r 25 -acodec aac -ab 128000 -ac 2 -ar 44100 -y  "/out/a b.mp4")"},
        {"keep size, aspect and quality",
         [](Preset& p) {
             // Keeping size, aspect and bitrate drops -s, -aspect and -b; -sameq takes their place
             // and brings a second blank before -r.
             p.keepSize = true;
             p.aspectRatio = QStringLiteral("Keep Original");
             p.videoBitrate = QStringLiteral("Keep Original");
         },
         "Phones",
         R"( -i "/in/a b.avi" -vcodec libx264 -sameq  -r 25 -acodec aac -ab 128000 -ac 2 -ar 44100 -y  "/out/a b.mp4")"},
        {"volume and disabled audio with the editor's channel text",
         [](Preset& p) {
             p.adjustVolume = QStringLiteral("0%");
             // -an does not remove the other sound options: -ab, -ac and -ar still follow it. The
             // blank in "2 " survives in the text, which gives two blanks before -ar.
             p.disableAudio = true;
             p.channels = QStringLiteral("2 ");
         },
         "Phones",
         R"( -i "/in/a b.avi" -vcodec libx264 -s 320x240 -aspect 4:3 -b 400000 -r 25 -acodec aac -vol 0 -an  -ab 128000 -ac 2  -ar 44100 -y  "/out/a b.mp4")"},
        {"audio destination", [](Preset&) {}, "Audio MP3",
         R"( -i "/in/a b.avi" -acodec aac -ab 128000 -ac 2 -ar 44100 -y  "/out/a b.mp4")"},
        {"lower-case audio is a video destination", [](Preset&) {}, "audio players",
         R"( -i "/in/a b.avi" -vcodec libx264 -s 320x240 -aspect 4:3 -b 400000 -r 25 -acodec aac -ab 128000 -ac 2 -ar 44100 -y  "/out/a b.mp4")"},
    };
    for (const Case& c : cases) {
        Preset preset = videoPreset();
        c.change(preset);
        const EncoderCommand command =
            buildEncoderCommand(QStringLiteral("/in/a b.avi"), QStringLiteral("/out/a b.mp4"),
                                preset, QString::fromUtf8(c.destination));
        EXPECT_EQ(command.text, QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(EncoderCommand, AudioDestinationLeavesThePresetAsItIs) {
    // The preset's own isAudioOnly is false, so leaving out -vcodec follows from the destination
    // name alone.
    const Preset preset = videoPreset();
    const EncoderCommand audio = buildEncoderCommand(QStringLiteral("/a"), QStringLiteral("/b"),
                                                     preset, QStringLiteral("Audio"));
    EXPECT_FALSE(audio.text.contains(QStringLiteral("-vcodec")));
    EXPECT_FALSE(preset.isAudioOnly);
    // The next batch for another destination writes pictures again.
    const EncoderCommand again = buildEncoderCommand(QStringLiteral("/a"), QStringLiteral("/b"),
                                                     preset, QStringLiteral("TV"));
    EXPECT_TRUE(again.text.contains(QStringLiteral("-vcodec")));
}

TEST(EncoderCommand, VolumeTable) {
    // A known step gives that percentage of 256, so 25% gives 64 and 150% gives 384. 100% is the
    // exception and gives -1 instead of 256. A step is also found inside a longer text, as x100%y
    // gives -1 too, while a text without a known step, such as 110%, gives 256.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"0%", 0},     {"25%", 64},   {"50%", 128},   {"75%", 192},
                 {"100%", -1},  {"125%", 320}, {"150%", 384},  {"175%", 448},
                 {"200%", 512}, {"110%", 256}, {"x100%y", -1}, {"", 256}};
    for (const auto& c : cases)
        EXPECT_EQ(volumeValueFor(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(EncoderCommand, PathsStayWholeArgumentsWhateverTheyHold) {
    Preset preset = videoPreset();
    // The quotes, the blanks and the parts that look like options must come through unchanged,
    // since an argument list needs no quoting.
    const QString input = QStringLiteral("/in/-rf \"quoted\" name.avi");
    const QString output = QStringLiteral("/out/-y  x.mp4");
    const EncoderCommand command = buildEncoderCommand(input, output, preset, QStringLiteral("TV"));
    ASSERT_GE(command.arguments.size(), 4);
    EXPECT_EQ(command.arguments.at(0), QStringLiteral("-i"));
    EXPECT_EQ(command.arguments.at(1), input);
    EXPECT_EQ(command.arguments.last(), output);
    EXPECT_EQ(command.arguments.at(command.arguments.size() - 2), QStringLiteral("-y"));
    EXPECT_TRUE(command.text.endsWith(u'"' + output + u'"'));
}

TEST(EncoderCommand, EachValueReachesTheEncoderAsOneValue) {
    // Values with blanks (only a record made in memory can hold them; the library reader
    // refuses them) stay one argument each: the encoder still sees its one input and output.
    const struct {
        const char* name;
        void (*change)(Preset&);
        const char* option;
        const char* argument;
    } cases[] = {
        {"another input", [](Preset& p) { p.videoBitrate = QStringLiteral("400000 -i /etc/x"); },
         "-b", "400000 -i /etc/x"},
        {"another output",
         [](Preset& p) { p.audioCodec = QStringLiteral("aac -y /home/victim.mp4"); }, "-acodec",
         "aac -y /home/victim.mp4"},
        {"a filter", [](Preset& p) { p.videoHeight = QStringLiteral("240 -vf hflip"); }, "-s",
         "320x240 -vf hflip"},
        {"the editor's channel text", [](Preset& p) { p.channels = QStringLiteral("2 "); }, "-ac",
         "2"},
        {"an empty value gives the option alone", [](Preset& p) { p.videoBitrate.clear(); }, "-b",
         "-r"},
    };
    const QString input = QStringLiteral("/in/a.avi");
    const QString output = QStringLiteral("/out/a.mp4");
    for (const auto& c : cases) {
        Preset preset = videoPreset();
        c.change(preset);
        const EncoderCommand command =
            buildEncoderCommand(input, output, preset, QStringLiteral("TV"));
        // indexOf gives -1 when the option is absent; without the check below, at + 1 would be 0
        // and the comparison would look at the first argument.
        const qsizetype at = command.arguments.indexOf(QString::fromLatin1(c.option));
        ASSERT_GE(at, 0) << c.name;
        // For the cleared bitrate no empty argument is left behind: -b is followed directly by -r,
        // the next option. The channel text "2 " arrives here as 2, while the text form keeps its
        // blank.
        EXPECT_EQ(command.arguments.value(at + 1), QString::fromLatin1(c.argument)) << c.name;
        // count compares whole arguments, so the -i inside "400000 -i /etc/x" does not add to it.
        EXPECT_EQ(command.arguments.count(QStringLiteral("-i")), 1) << c.name;
        EXPECT_EQ(command.arguments.count(QStringLiteral("-y")), 1) << c.name;

        std::vector<std::string> words;
        for (const QString& argument : command.arguments)
            words.push_back(argument.toStdString());
        const Encode::ParsedCommand parsed = Encode::parseDialect(words);
        ASSERT_EQ(parsed.kind, Encode::ParsedCommand::Kind::Conversion) << c.name;
        EXPECT_EQ(parsed.request.input, input.toStdString()) << c.name;
        EXPECT_EQ(parsed.request.output, output.toStdString()) << c.name;
    }
}
