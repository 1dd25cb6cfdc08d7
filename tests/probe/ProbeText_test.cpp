/*
 * Feeds captured and made-up encoder output to readProbeText and compares what it finds with the
 * values in each table row. The reader takes the text together with the probed file's path,
 * because the encoder repeats that path in its output and a name can look like output. One test
 * covers usability, duration and picture size, one the exact duration and codec names, and one
 * text in which tags and file names imitate the encoder's lines. The tests run no process and open
 * no file, so a new case is just another row.
 */
#include "support/ProbeTextReader.h"

#include <gtest/gtest.h>

namespace {

// Holds both a failure phrase and a duration, so a reader that took the name for output would call
// the file unusable or report 09:09:09. It has to stay identical to the name inside kModern, or
// that sample no longer belongs to this path.
const char* const kPath = "/videos/Unknown format Duration: 09:09:09.00.mp4";

// Today's FFmpeg describing a good file whose name and metadata hold every marker.
const char* const kModern = R"(ffmpeg version 5.1.9 Copyright (c) 2000-2026 the FFmpeg developers
Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'file:/videos/Unknown format Duration: 09:09:09.00.mp4':
  Metadata:
    major_brand     : isom
    title           : Duration: 01:00:00.00 Invalid data found when processing input
    comment         : first line
                    :   Duration: 02:00:00.00, start: 0.000000
                    :   Stream #0:9: Video: h264, yuv420p, 9999x9999, 25 fps
  Duration: 00:01:23.45, start: 0.000000, bitrate: 130 kb/s
  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(tv, bt709, progressive), 1280x720 [SAR 1:1 DAR 16:9], 66 kb/s, 25 fps, 25 tbr, 12800 tbn (default)
    Metadata:
      handler_name    : Could not find codec parameters
  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 69 kb/s (default)
At least one output file must be specified
)";

} // namespace

// Durations become milliseconds: 00:01:23.45 is 83 s and 450 ms, so 83450. The row with too many
// hours would need about 3.6e19 ms, more than a qint64 holds, and must come out as absent rather
// than wrapped.
TEST(ProbeText, ReadsOnlyTheEncodersOwnLines) {
    const struct {
        const char* name;
        const char* text;
        // Independent of the duration: the row about codec parameters expects an unusable file and
        // still a duration of 10000.
        bool unusable;
        qint64 duration;   // milliseconds; -1: absent
        // Kept as text so that nullptr can stand for absent. Width and height come or go together:
        // in 99999999999x20 only the width is too big for an int, yet the height is expected to be
        // absent too.
        const char* width; // nullptr: absent
        const char* height;
    } cases[] = {
        {"today's output, markers in name and metadata", kModern, false, 83450, "1280", "720"},
        {"older output",
         "  Duration: 01:00:00.00, start: 0.0\n  Stream #0.0: Video: mpeg4, yuv420p, 640x480 [PAR "
         "1:1 DAR 4:3], 25.00 tb(r)\n",
         false, 3600000, "640", "480"},
        {"size followed by a comma",
         "  Duration: 00:00:05.00, bitrate: 1 kb/s\n  Stream #0:0: Video: mpeg2video, yuv420p, "
         "720x576, 25 tbr\n",
         false, 5000, "720", "576"},
        {"size at the end of the text",
         "  Duration: 00:00:05.00,\n  Stream #0:0: Video: mjpeg, yuvj420p, 320x240", false, 5000,
         "320", "240"},
        {"upper-case X is no size",
         "  Duration: 00:00:05.00,\n  Stream #0:0: Video: mjpeg, yuvj420p, 320X240 \n", false, 5000,
         nullptr, nullptr},
        {"audio only",
         "  Duration: 00:03:00.50, start: 0.0\n  Stream #0:0: Audio: mp3, 44100 Hz, stereo\n",
         false, 180500, nullptr, nullptr},
        {"no duration",
         "  Duration: N/A, start: 0.0, bitrate: N/A\n  Stream #0:0: Video: h264, yuv420p, 10x20\n",
         false, -1, "10", "20"},
        {"today's unreadable input", "/videos/x.avi: Invalid data found when processing input\n",
         true, -1, nullptr, nullptr},
        {"codec parameters, with a duration",
         "[mpeg @ 0x55] Could not find codec parameters for stream 0 (Video: mpeg1video, none): "
         "unspecified size\n  Duration: 00:00:10.00, start: 0.5\n",
         true, 10000, nullptr, nullptr},
        {"older wording", "[avi] could not find codec parameters\n", true, -1, nullptr, nullptr},
        {"unknown format", "x.abc: Unknown format\n", true, -1, nullptr, nullptr},
        {"more hours than a duration holds",
         "  Duration: 9999999999999:00:00.00, start: 0.0\n  Stream #0:0: Video: h264, yuv420p, "
         "99999999999x20\n",
         false, -1, nullptr, nullptr},
        {"carriage returns",
         "  Duration: 00:00:02.00, start: 0\r\n  Stream #0:0: Video: vp9, yuv420p, 64x48\r\n",
         false, 2000, "64", "48"},
    };
    // Each row is read with kPath, also those whose text names another file or none, so the reader
    // has to cope with output that never mentions the path it was given.
    for (const auto& c : cases) {
        const ProbeFindings f = readProbeText(QString::fromUtf8(c.text), QString::fromUtf8(kPath));
        EXPECT_EQ(f.unusable, c.unusable) << c.name;
        // Folding a missing duration into -1 lets one comparison check both presence and value, as
        // no row expects a real negative duration.
        EXPECT_EQ(f.duration.value_or(std::chrono::milliseconds(-1)).count(), c.duration) << c.name;
        EXPECT_EQ(f.width.has_value(), c.width != nullptr) << c.name;
        EXPECT_EQ(f.height.has_value(), c.height != nullptr) << c.name;
        // The checks above don't end the test when they fail, so both optionals are tested again
        // before they are dereferenced.
        if (c.width && f.width && f.height) {
            EXPECT_EQ(*f.width, QByteArray(c.width).toInt()) << c.name;
            EXPECT_EQ(*f.height, QByteArray(c.height).toInt()) << c.name;
        }
    }
}

// The codec is the first word after the stream type: "h264 (High)" gives h264 and "rawvideo,"
// gives rawvideo. First is meant per type, so a video stream after an audio one still counts,
// while dts after ac3 does not. The fraction is read as decimals of a second: ".5" is 500 ms, not
// 5.
TEST(ProbeText, ReadsTheExactDurationAndTheFirstStreamsCodecs) {
    const struct {
        const char* name;
        const char* text;
        std::optional<qint64> ms;
        std::optional<QString> video;
        std::optional<QString> audio;
    } cases[] = {
        {"today's output, markers in name and metadata", kModern, 83450, QStringLiteral("h264"),
         QStringLiteral("aac")},
        {"older output",
         "  Duration: 01:00:00.5, start: 0.0\n  Stream #0.0: Video: mpeg4, yuv420p, 640x480\n",
         3600500, QStringLiteral("mpeg4"), std::nullopt},
        {"audio only, cover picture after it",
         "  Duration: 00:03:00.50, start: 0.0\n  Stream #0:0: Audio: mp3, 44100 Hz, stereo\n"
         "  Stream #0:1: Video: mjpeg (Baseline), yuvj420p, 500x500, 90k tbn (attached pic)\n",
         180500, QStringLiteral("mjpeg"), QStringLiteral("mp3")},
        {"a second audio stream is not the first",
         "  Duration: 00:00:01,\n  Stream #0:0: Audio: ac3, 48000 Hz\n  Stream #0:1: Audio: "
         "dts, 48000 Hz\n",
         1000, std::nullopt, QStringLiteral("ac3")},
        {"codec alone before the comma",
         "  Duration: 00:00:01.00, start: 0.0\n  Stream #0:0: Video: rawvideo, bgr24\n", 1000,
         QStringLiteral("rawvideo"), std::nullopt},
        {"no duration", "  Duration: N/A, start: 0.0\n", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const ProbeFindings f = readProbeText(QString::fromUtf8(c.text), QString::fromUtf8(kPath));
        // Presence is compared on its own, so a row that expects no duration fails if one is
        // found, although the value check below is then skipped.
        EXPECT_EQ(f.duration.has_value(), c.ms.has_value()) << c.name;
        if (f.duration && c.ms) {
            EXPECT_EQ(f.duration->count(), *c.ms) << c.name;
        }
        // Comparing whole optionals keeps an absent codec apart from an empty name: nullopt equals
        // only nullopt.
        EXPECT_EQ(f.videoCodec, c.video) << c.name;
        EXPECT_EQ(f.audioCodec, c.audio) << c.name;
    }
}

// Where the lines contradict each other the reader has to give up the value rather than choose.
// Two durations cost both the duration and the size; a stream ahead of the duration, or numbers
// running 0, 0, 1 or 0, 5, 1, cost the size but leave the 2000 ms.
TEST(ProbeText, LookAlikesFromTagNamesAndFileNamesAreNeverTaken) {
    // FFmpeg prints a tag's name raw, line breaks included, and prints a control character of a
    // file name as "?": either can add lines shaped like the encoder's own.
    const QString path = QStringLiteral("/v/a\x01"
                                        "b\n  Duration: 08:00:00.00, start: 0.0\nc.mp4");
    // The path as the encoder shows it: the control character has become "?" and the line breaks
    // remain. The path's literal is split after \x01 because a hex escape takes in every hex digit
    // that follows, and b is one.
    const QString printed = QStringLiteral("/v/a?b\n  Duration: 08:00:00.00, start: 0.0\nc.mp4");
    const QString header = QStringLiteral("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'file:%1':\n");
    const QString duration = QStringLiteral("  Duration: 00:00:02.00, start: 0.000000\n");
    // The real streams are numbered 0 and 1 in that order; the rows below break this sequence by
    // placing fakeVideo among them.
    const QString video =
        QStringLiteral("  Stream #0:0[0x1](und): Video: h264 (High), yuv420p, 160x120, 25 fps\n");
    const QString audio = QStringLiteral("  Stream #0:1[0x2](und): Audio: aac (LC), 44100 Hz\n");
    const QString fakeDuration =
        QStringLiteral("  Duration: 09:00:00.00, start: 0.000000, bitrate: 1 kb/s\n");
    // The stream number is left open so that a row can repeat 0 or jump to 5.
    const QString fakeVideo = QStringLiteral("  Stream #0:%1: Video: h264, yuv420p, 999x999\n");
    // The end of the forged tag name with its value. Whatever stands between the "evil" or "k"
    // line and this one belongs to a single name containing line breaks.
    const QString tagEnd = QStringLiteral("  x               : value\n");
    const struct {
        const char* name;
        QString text;
        qint64 duration;   // milliseconds; -1: absent
        const char* width; // nullptr: absent
    } cases[] = {
        {"name with a control character and line breaks",
         header.arg(printed) + duration + video + audio, 2000, "160"},
        {"name in the encoder's open error", printed + QStringLiteral(": End of file\n"), -1,
         nullptr},
        {"tag name adds a duration and a video stream before the real ones",
         header.arg(printed) + QStringLiteral("  Metadata:\n    evil\n") + fakeDuration +
             fakeVideo.arg(0) + tagEnd + duration + video + audio,
         -1, nullptr},
        {"tag name adds a duration after the real one",
         header.arg(printed) + duration + video + QStringLiteral("    Metadata:\n      k\n") +
             fakeDuration + tagEnd + audio,
         -1, nullptr},
        {"tag name adds a video stream before the real ones",
         header.arg(printed) + QStringLiteral("  Metadata:\n    evil\n") + fakeVideo.arg(0) +
             tagEnd + duration + audio,
         2000, nullptr},
        {"stream tag name repeats a stream number",
         header.arg(printed) + duration + QStringLiteral("  Stream #0:0: Audio: mp3\n") +
             QStringLiteral("    Metadata:\n      k\n") + fakeVideo.arg(0) + tagEnd + audio,
         2000, nullptr},
        {"stream tag name skips a stream number",
         header.arg(printed) + duration + QStringLiteral("  Stream #0:0: Audio: mp3\n") +
             QStringLiteral("    Metadata:\n      k\n") + fakeVideo.arg(5) + tagEnd +
             QStringLiteral("  Stream #0:1: Audio: mp3\n"),
         2000, nullptr},
    };
    for (const auto& c : cases) {
        // The reader gets the raw path while the text holds the printed form, so it must allow for
        // the replaced character to recognise the name.
        const ProbeFindings f = readProbeText(c.text, path);
        EXPECT_EQ(f.duration.value_or(std::chrono::milliseconds(-1)).count(), c.duration) << c.name;
        EXPECT_EQ(f.width.has_value(), c.width != nullptr) << c.name;
        if (c.width && f.width) {
            EXPECT_EQ(*f.width, QByteArray(c.width).toInt()) << c.name;
        }
    }
    // The open error counts as unreadable whatever its reason; a name holding a failure phrase
    // does not.
    EXPECT_TRUE(readProbeText(printed + QStringLiteral(": End of file\n"), path).unusable);
    // "Unknown format" makes a file unusable when the encoder says it, as a row of the first test
    // shows; here it is only part of the name. No split is needed after \x02, since a full stop is
    // no hex digit.
    const QString phraseName = QStringLiteral("/v/Unknown format\x02.mp4");
    EXPECT_FALSE(
        readProbeText(header.arg(QStringLiteral("/v/Unknown format?.mp4")) + duration + video,
                      phraseName)
            .unusable);
}
