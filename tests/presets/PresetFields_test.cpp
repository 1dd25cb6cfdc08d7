/*
 * Checks that a preset survives being written and read back in its two forms, a profile set file
 * and a line of a plan. Both tests start from everyValue, write it, compare the written names and
 * their order with a fixed text, then read it back and compare field by field. The fixed texts pin
 * the format, so renaming or moving an element fails here even when reading and writing still
 * agree with each other.
 */
#include "plan/PlanLine.h"
#include "presets/PresetLibrary.h"
#include "presets/ProfileSetWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Every value of a preset set, each to a value of its own.
Preset everyValue() {
    // Distinct values let a mix-up of two fields show, as 1280 and 720 do for width and height.
    // keepSize and isAudioOnly are left at their defaults because the preset file has no element
    // for them.
    Preset p;
    p.name = QStringLiteral("All");
    p.videoWidth = QStringLiteral("1280");
    p.videoHeight = QStringLiteral("720");
    p.videoBitrate = QStringLiteral("2500k");
    p.frameRate = QStringLiteral("30000/1001");
    p.aspectRatio = QStringLiteral("16:9");
    p.audioBitrate = QStringLiteral("128k");
    p.sampleRate = QStringLiteral("44100");
    p.channels = QStringLiteral("2");
    p.adjustVolume = QStringLiteral("150%");
    p.disableAudio = true;
    p.videoCodec = QStringLiteral("libx264");
    p.audioCodec = QStringLiteral("aac");
    p.extension = QStringLiteral("mkv");
    return p;
}

// A field added to Preset has to be added here as well, or its loss goes unnoticed. EXPECT rather
// than ASSERT lets one run list the differing fields together.
void expectSameValues(const Preset& a, const Preset& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.videoWidth, b.videoWidth);
    EXPECT_EQ(a.videoHeight, b.videoHeight);
    EXPECT_EQ(a.videoBitrate, b.videoBitrate);
    EXPECT_EQ(a.frameRate, b.frameRate);
    EXPECT_EQ(a.aspectRatio, b.aspectRatio);
    EXPECT_EQ(a.keepSize, b.keepSize);
    EXPECT_EQ(a.audioBitrate, b.audioBitrate);
    EXPECT_EQ(a.sampleRate, b.sampleRate);
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_EQ(a.adjustVolume, b.adjustVolume);
    EXPECT_EQ(a.disableAudio, b.disableAudio);
    EXPECT_EQ(a.isAudioOnly, b.isAudioOnly);
    EXPECT_EQ(a.videoCodec, b.videoCodec);
    EXPECT_EQ(a.audioCodec, b.audioCodec);
    EXPECT_EQ(a.extension, b.extension);
}

} // namespace

// Files written before keep being read the same and files written now read the same elsewhere:
// the element names and their order stay as they are, misspellings included.
TEST(PresetFields, APresetFileHoldsEveryValueInItsOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("All.xml"));
    PresetTable written;
    written.add(QStringLiteral("All"), std::make_shared<Preset>(everyValue()));
    ASSERT_TRUE(ProfileSetWriter::writeProfileSet(file, written));

    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&bytes);
    QStringList elements;
    // The loop also ends at a parse error, so hasError is asked afterwards, before the list is
    // compared.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            elements.append(xml.name().toString());
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The codecs and extension come twice: first for the whole file, then at the end of the preset
    // itself.
    EXPECT_EQ(elements.join(u' '),
              QStringLiteral("ProfileSet vcodec acodec ext Profile Name FrameWidth FrameHeight "
                             "FrameRate VideoBitrate AspRatio AudioFormat AudioChannels "
                             "AudioFrequency AdjustVolume DisbaleAudio vcodec acodec ext"));

    PresetTable read;
    ASSERT_TRUE(PresetLibrary::readProfileSet(file, read));
    ASSERT_EQ(read.count(), 1);
    expectSameValues(*read.entries().constFirst().second, everyValue());
}

// A plan line carries what a preset file leaves to the program: a kept size and audio only.
TEST(PresetFields, APlanLineHoldsEveryValueInItsOrder) {
    PlanLine line;
    line.input = QStringLiteral("/v/a.mov");
    line.output = QStringLiteral("/o/a.mkv");
    line.destination = QStringLiteral("Web");
    line.preset = everyValue();
    // The two flags everyValue leaves out; the line writes them as KeepSize and AudioOnly.
    line.preset.keepSize = true;
    line.preset.isAudioOnly = true;
    const QString text = writePlanLine(line);
    EXPECT_EQ(text,
              QStringLiteral(
                  R"(input="/v/a.mov" output="/o/a.mkv" destination="Web" Name="All" )"
                  R"(vcodec="libx264" acodec="aac" ext="mkv" FrameWidth="1280" FrameHeight="720" )"
                  R"(KeepSize="True" FrameRate="30000/1001" VideoBitrate="2500k" AspRatio="16:9" )"
                  R"(AudioFormat="128k" AudioChannels="2" AudioFrequency="44100" )"
                  R"(AdjustVolume="150%" DisbaleAudio="True" AudioOnly="True" overwrite="False")"));
    const Result<PlanLine> read = readPlanLine(text);
    ASSERT_TRUE(read) << read.reason().toStdString();
    expectSameValues(read->preset, line.preset);
}
