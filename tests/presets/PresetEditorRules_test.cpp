/*
 * Checks the conversions between a stored preset and the texts shown in the preset editor's lists.
 * choicesFor turns a preset into texts, entryFor finds the list entry a text stands for, and
 * presetFrom builds a preset back from the chosen texts. Bit rates are stored in bits and shown in
 * kilobits, so both directions are tried with the same kind of values.
 */
#include "presets/PresetEditorRules.h"

#include <gtest/gtest.h>

using namespace PresetEditorRules;

// A value may match the start of an entry as long as it ends at a whole word: "Keep" finds "Keep
// Original", but "29" does not find "29.97". An empty value finds entry 0.
TEST(PresetEditorRules, AnEntryStandsForAWholeValueOnly) {
    const QStringList bitrates = videoBitrates().entries;
    const QStringList rates = frameRates().entries;
    const QStringList channels = channelCounts().entries;
    struct Case {
        // Points at the lists above, which must outlive the cases.
        const QStringList* entries;
        const char* value;
        int index;
    } cases[] = {
        {&bitrates, "400k", 5}, // not "2400k"
        {&bitrates, "2400k", 1}, {&bitrates, "Keep Original", 0},
        {&bitrates, "Keep", 0},  {&bitrates, "4000k", -1}, // appended by the caller
        {&channels, "2", 1},     {&channels, "2 ", 1},     // the editor's own "2 " form
        {&channels, "6", 2},     {&rates, "30", -1},
        {&rates, "1", -1},  // not "15"
        {&rates, "29", -1}, // not "29.97"
        {&rates, "29.97", 0},    {&rates, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryFor(*c.entries, QString::fromLatin1(c.value)), c.index) << c.value;
    EXPECT_EQ(entryFor(audioBitrates().entries, QStringLiteral("32k")), 4);
    EXPECT_EQ(entryFor(sampleRates().entries, QStringLiteral("1200")), -1); // not "12000"
}

// The number is divided by 1000 and zeros after the point are dropped: 10200 gives 10.2k and
// 128000 gives 128k, while the zeros of 2400k are part of the whole number and stay. Text that is
// no number gives an empty string.
TEST(PresetEditorRules, KiloTextDropsTrailingZeros) {
    struct Case {
        const char* bits;
        const char* shown;
    } cases[] = {
        {"128000", "128k"},     {"10200", "10.2k"}, {"400000", "400k"}, {"2400000", "2400k"},
        {"40000000", "40000k"}, {"16000", "16k"},   {"", ""},           {"fast", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(kiloText(QString::fromLatin1(c.bits)), QString::fromLatin1(c.shown)) << c.bits;
}

TEST(PresetEditorRules, ChoicesShowThePresetAndLeaveVideoAloneForAudioOnly) {
    Preset p;
    p.videoWidth = QStringLiteral("320");
    p.videoHeight = QStringLiteral("240");
    p.videoBitrate = QStringLiteral("400000");
    p.frameRate = QStringLiteral("25");
    p.aspectRatio = QStringLiteral("4:3");
    p.audioBitrate = QStringLiteral("128000");
    p.sampleRate = QStringLiteral("44100");
    p.channels = QStringLiteral("2");
    p.disableAudio = true;
    const Choices video = choicesFor(p, false);
    EXPECT_EQ(video.videoSize, QStringLiteral("320x240"));
    EXPECT_EQ(video.videoBitrate, QStringLiteral("400k"));
    EXPECT_EQ(video.frameRate, QStringLiteral("25"));
    EXPECT_EQ(video.aspectRatio, QStringLiteral("4:3"));
    EXPECT_EQ(video.audioBitrate, QStringLiteral("128k"));
    EXPECT_EQ(video.channels, QStringLiteral("2"));
    // The preset sets no volume, so this is what an unset one shows.
    EXPECT_EQ(video.volume, QStringLiteral("100%"));
    EXPECT_EQ(video.disableAudio, QStringLiteral("True"));
    const Choices audio = choicesFor(p, true);
    // For audio only the video texts stay empty although the preset still holds 320x240 and
    // 400000.
    EXPECT_TRUE(audio.videoSize.isEmpty());
    EXPECT_TRUE(audio.videoBitrate.isEmpty());
    EXPECT_EQ(audio.audioBitrate, QStringLiteral("128k"));

    // The width and height remain set, so this shows that keepSize wins over them.
    p.keepSize = true;
    p.videoBitrate = QStringLiteral("Keep Original");
    EXPECT_EQ(choicesFor(p, false).videoSize, QStringLiteral("Keep Original"));
    // kiloText gives nothing for a word such as "fast", so Keep Original has to be passed through
    // as it is.
    EXPECT_EQ(choicesFor(p, false).videoBitrate, QStringLiteral("Keep Original"));
}

TEST(PresetEditorRules, ARecordBuiltFromTheListsCarriesTheShownNameCodecsAndExtension) {
    Preset shown;
    shown.name = QStringLiteral("Phone 720p");
    shown.videoCodec = QStringLiteral("libx264");
    shown.audioCodec = QStringLiteral("aac");
    shown.extension = QStringLiteral("m4v");
    Choices c;
    // The label after the size is dropped, and the rest splits at the x into 320 and 240.
    c.videoSize = QStringLiteral("320x240 - qvga");
    c.videoBitrate = QStringLiteral("400k");
    c.frameRate = QStringLiteral(" 29.97 ");
    c.aspectRatio = QStringLiteral("16:9");
    c.audioBitrate = QStringLiteral("10.2k");
    c.sampleRate = QStringLiteral("22050");
    c.channels = QStringLiteral("2 (Stereo)");
    c.volume = QStringLiteral("150%");
    c.disableAudio = QStringLiteral("False");
    const PresetPtr p = presetFrom(c, shown);
    EXPECT_EQ(p->name, shown.name);
    EXPECT_EQ(p->videoCodec, shown.videoCodec);
    EXPECT_EQ(p->audioCodec, shown.audioCodec);
    EXPECT_EQ(p->extension, shown.extension);
    EXPECT_FALSE(p->keepSize);
    EXPECT_EQ(p->videoWidth, QStringLiteral("320"));
    EXPECT_EQ(p->videoHeight, QStringLiteral("240"));
    EXPECT_EQ(p->videoBitrate, QStringLiteral("400000"));
    EXPECT_EQ(p->frameRate, QStringLiteral("29.97"));
    EXPECT_EQ(p->aspectRatio, QStringLiteral("16:9"));
    EXPECT_EQ(p->audioBitrate, QStringLiteral("10200"));
    EXPECT_EQ(p->sampleRate, QStringLiteral("22050"));
    // The label is cut but its blank stays; entryFor accepts this form.
    EXPECT_EQ(p->channels, QStringLiteral("2 "));
    EXPECT_EQ(p->adjustVolume, QStringLiteral("150%"));
    EXPECT_FALSE(p->disableAudio);
    EXPECT_FALSE(p->isAudioOnly);

    // c is reused, so the fields not set again keep their values from above.
    c.videoSize = QStringLiteral("Keep Original");
    c.videoBitrate = QStringLiteral("Keep Original");
    c.audioBitrate = QStringLiteral("320k (No lost Quality)");
    c.channels = QStringLiteral("5");
    c.disableAudio = QStringLiteral("True");
    const PresetPtr kept = presetFrom(c, shown);
    EXPECT_TRUE(kept->keepSize);
    EXPECT_TRUE(kept->videoWidth.isEmpty());
    EXPECT_TRUE(kept->videoHeight.isEmpty());
    EXPECT_EQ(kept->videoBitrate, QStringLiteral("Keep Original"));
    EXPECT_EQ(kept->audioBitrate, QStringLiteral("320000"));
    EXPECT_EQ(kept->channels, QStringLiteral("5"));
    EXPECT_TRUE(kept->disableAudio);

    // Entries appended from presets may lie beyond the lists' own values.
    c.videoBitrate = QStringLiteral("40000k");
    c.videoSize = QStringLiteral("1920x1080");
    const PresetPtr big = presetFrom(c, shown);
    EXPECT_EQ(big->videoBitrate, QStringLiteral("40000000"));
    EXPECT_EQ(big->videoWidth, QStringLiteral("1920"));
    EXPECT_EQ(big->videoHeight, QStringLiteral("1080"));
}
