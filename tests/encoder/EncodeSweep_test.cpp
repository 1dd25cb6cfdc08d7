// The advanced editor's extreme values through the real FFmpeg: whatever is chosen, the
// conversion must give a file FFmpeg reads back.
#include "support/Clips.h"
#include "support/MediaCheck.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using media::ProgramRun;
using media::Stream;

namespace {

const char* const kSampleRates[] = {"8000",  "11025", "12000", "16000", "22050",
                                    "24000", "32000", "44100", "48000"};

// One row stands for an audio codec in one container. The sweep adds rates, bit rates, channels
// and volume, so a new codec needs only a new row.
struct AudioTarget {
    // Becomes part of the test's name, so it must be unique among the rows and consist of letters,
    // digits and underscores.
    const char* name; // test name
    const char* audioCodec;
    const char* extension;
    const char* videoOptions; // empty: audio-only output
};

// GoogleTest finds this by the type's namespace and prints the name in failures instead of the raw
// bytes of the struct. It must stay in the same namespace as the type.
void PrintTo(const AudioTarget& target, std::ostream* os) {
    *os << target.name;
}

class AudioSweep : public ::testing::TestWithParam<AudioTarget> {};

} // namespace

// Nine sample rates with two choices each make 18 conversions for one target.
TEST_P(AudioSweep, EveryEditorChoiceGivesAReadableFile) {
    const AudioTarget& target = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());

    // Every rate with the lowest and the highest bit rate; the channel counts turn over the
    // rates so that each meets both bit rates, and the volume extremes ride along.
    const char* const channelCounts[] = {"1", "2", "6"};
    struct Choice {
        const char* bitRate;
        const char* volume;
        int channelShift;
    };
    const Choice choices[] = {{"10200", "0", 0}, {"320000", "512", 1}};
    int index = 0;
    int rateIndex = 0;
    for (const char* rate : kSampleRates) {
        for (const Choice& choice : choices) {
            ++index;
            // The first rate takes 1 channel at the low bit rate and 2 at the high one, the second
            // rate 2 and 6, the third 6 and 1. After three rates each count has met both bit
            // rates, and nine rates repeat that three times.
            const char* channels = channelCounts[(rateIndex + choice.channelShift) % 3];
            QStringList arguments{QStringLiteral("-i"), clip};
            arguments += QString::fromUtf8(target.videoOptions).split(u' ', Qt::SkipEmptyParts);
            arguments += {QStringLiteral("-acodec"), QString::fromUtf8(target.audioCodec)};
            arguments += {QStringLiteral("-vol"), QString::fromUtf8(choice.volume)};
            arguments += {QStringLiteral("-ab"), QString::fromUtf8(choice.bitRate),
                          QStringLiteral("-ac"), QString::fromUtf8(channels),
                          QStringLiteral("-ar"), QString::fromUtf8(rate)};
            // The running number gives each conversion a new file, so a run that writes nothing
            // cannot pass on the result of the round before.
            const QString out = dir.filePath(
                QStringLiteral("out%1.%2").arg(index).arg(QString::fromUtf8(target.extension)));
            arguments += {QStringLiteral("-y"), out};
            // Used for failure messages only. The words are joined without quoting, so a path with
            // a blank would need quotes before the line could be run by hand.
            const QString call = arguments.join(u' ');

            const ProgramRun run = media::runProgram(media::encodeProgram(), arguments);
            // A run that does not finish ends the sweep for this target, while the checks after it
            // let the remaining combinations run and be reported.
            ASSERT_TRUE(run.finished) << call.toStdString();
            EXPECT_EQ(run.exitCode, 0) << call.toStdString() << "\n" << run.output.constData();
            const media::Inspection result = media::inspect(out);
            EXPECT_TRUE(result.readable) << call.toStdString() << "\n" << result.errors.constData();
            EXPECT_NE(result.first("audio"), nullptr) << call.toStdString();
            // Compares two yes-or-no answers, so a missing picture fails as well as one that was
            // carried over from the clip into an audio file.
            EXPECT_EQ(result.first("video") != nullptr, *target.videoOptions != '\0')
                << call.toStdString();
        }
        ++rateIndex;
    }
}

// Opus works at 8000, 12000, 16000, 24000 and 48000 Hz only, so rates such as 11025 or 44100
// cannot reach that encoder unchanged; the row still has to give a readable file. The function at
// the end names each test after its row, as in Codecs/AudioSweep.../aac.
INSTANTIATE_TEST_SUITE_P(
    Codecs, AudioSweep,
    ::testing::Values(
        AudioTarget{"aac", "libfaac", "m4a", ""}, AudioTarget{"mp3", "libmp3lame", "mp3", ""},
        AudioTarget{"vorbis", "libvorbis", "ogg", ""}, AudioTarget{"opus", "libopus", "opus", ""},
        AudioTarget{"ac3", "ac3", "ac3", ""}, AudioTarget{"mp2", "mp2", "mpg", ""},
        AudioTarget{"wma", "wmav2", "wma", ""},
        AudioTarget{"mp3_in_flv", "libmp3lame", "flv", "-vcodec flv -s 128x96 -b 200000 -r 25"},
        AudioTarget{"opus_in_webm", "libopus", "webm", "-vcodec libvpx -s 128x96 -b 200000 -r 25"}),
    [](const ::testing::TestParamInfo<AudioTarget>& info) { return std::string(info.param.name); });

namespace {

// A null field leaves its option out of the command, which is how the editor's choices to keep
// something are expressed. The expected size is written out in each row instead of being read from
// the size text, so that a row without a size can be checked too.
struct VideoChoice {
    const char* videoCodec;
    const char* extension;
    const char* size;    // nullptr: keep the source's size
    const char* aspect;  // nullptr: keep
    const char* bitRate; // nullptr: same quality
    const char* frameRate;
    int width; // expected
    int height;
};

// The rows have no names of their own, so GoogleTest numbers them and this text tells which one
// failed.
void PrintTo(const VideoChoice& c, std::ostream* os) {
    *os << c.videoCodec << " " << (c.size ? c.size : "keep") << " " << c.frameRate;
}

class VideoSweep : public ::testing::TestWithParam<VideoChoice> {};

} // namespace

TEST_P(VideoSweep, EditorChoicesGiveAReadableDvdOrMpegFile) {
    const VideoChoice& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    QStringList arguments{QStringLiteral("-i"), clip, QStringLiteral("-vcodec"),
                          QString::fromUtf8(c.videoCodec)};
    if (c.size)
        arguments += {QStringLiteral("-s"), QString::fromUtf8(c.size)};
    if (c.aspect)
        arguments += {QStringLiteral("-aspect"), QString::fromUtf8(c.aspect)};
    // One of the two options is passed, not both, since the later one would cancel the other.
    if (c.bitRate)
        arguments += {QStringLiteral("-b"), QString::fromUtf8(c.bitRate)};
    else
        arguments += QStringLiteral("-sameq");
    const QString out = dir.filePath(QStringLiteral("dvd.") + QString::fromUtf8(c.extension));
    // The sound is the same demanding choice in each row: six channels at a very low bit rate, and
    // 11025 Hz, which AC-3 does not offer. The video rows are thereby tested together with audio
    // settings that cannot be used as they stand.
    arguments += {QStringLiteral("-r"),      QString::fromUtf8(c.frameRate),
                  QStringLiteral("-acodec"), QStringLiteral("ac3"),
                  QStringLiteral("-ab"),     QStringLiteral("10200"),
                  QStringLiteral("-ac"),     QStringLiteral("6"),
                  QStringLiteral("-ar"),     QStringLiteral("11025"),
                  QStringLiteral("-y"),      out};
    const QString call = arguments.join(u' ');

    const ProgramRun run = media::runProgram(media::encodeProgram(), arguments);
    ASSERT_TRUE(run.finished) << call.toStdString();
    EXPECT_EQ(run.exitCode, 0) << call.toStdString() << "\n" << run.output.constData();
    const media::Inspection result = media::inspect(out);
    EXPECT_TRUE(result.readable) << call.toStdString() << "\n" << result.errors.constData();
    const Stream* video = result.first("video");
    ASSERT_NE(video, nullptr) << call.toStdString();
    // The frame must come out exactly as asked, even when it is far larger than the 160x120 clip:
    // the 1920x1080 rows expect 1920x1080. The row without a size expects the clip's own.
    EXPECT_EQ(video->width, c.width) << call.toStdString();
    EXPECT_EQ(video->height, c.height) << call.toStdString();
    EXPECT_NE(result.first("audio"), nullptr) << call.toStdString();
}

// Several rows ask for what MPEG video has no code for, such as 10 or 15 frames a second or the
// shapes 47:20 (2.35) and 37:20 (1.85). They must still end in a readable file of the stated size.
INSTANTIATE_TEST_SUITE_P(
    Mpeg, VideoSweep,
    ::testing::Values(
        VideoChoice{"mpeg2video", "vob", "128x96", "4:3", "200000", "29.97", 128, 96},
        VideoChoice{"mpeg2video", "vob", "1920x1080", "47:20", "2400000", "10", 1920, 1080},
        VideoChoice{"mpeg2video", "vob", "852x480", "37:20", nullptr, "15", 852, 480},
        VideoChoice{"mpeg2video", "mpg", "1366x768", "16:9", "800000", "25", 1366, 768},
        VideoChoice{"mpeg2video", "vob", nullptr, nullptr, nullptr, "30", 160, 120},
        VideoChoice{"mpeg2video", "vob", "640x350", "4:3", "1300000", "23.976", 640, 350},
        VideoChoice{"mpeg1video", "mpg", "1920x1080", "47:20", "2400000", "10", 1920, 1080},
        VideoChoice{"mpeg1video", "mpg", "128x96", nullptr, nullptr, "15", 128, 96},
        VideoChoice{"mpeg1video", "mpg", "352x288", "37:20", "200000", "29.97", 352, 288}));
