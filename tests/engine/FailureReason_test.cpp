/*
 * Checks how the encoder's raw output and the way it ended turn into one sentence of explanation.
 * Output chunks are fed to a report, which picks out the last error line and notes a full disk;
 * encoderFailed then words a failed run. outputRejected looks at the file a run produced, compares
 * its duration with the source's and returns an empty text when the output counts.
 */
#include "engine/EncoderReport.h"
#include "engine/FailureReason.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// Chunks may break anywhere, even inside a word, so the report has to join them before it looks at
// lines. finish comes after the last feed and makes a last line without a line end count.
EncoderReport reportOf(const QList<QByteArray>& chunks) {
    EncoderReport report;
    for (const QByteArray& chunk : chunks)
        report.feed(chunk);
    report.finish();
    return report;
}

// As the probe describes a file: its duration in milliseconds, or none.
VideoInfo lasting(std::optional<qint64> ms, bool valid = true) {
    // isValid and the duration are set apart, so a playable file of unknown length, lasting({}),
    // can be told from an unplayable one.
    VideoInfo video;
    if (ms)
        video.duration = std::chrono::milliseconds(*ms);
    video.isValid = valid;
    return video;
}

} // namespace

TEST(EncoderReport, KeepsTheLastErrorLineOfTheEncoder) {
    const struct {
        const char* what;
        // A carriage return ends a line just as a newline does. Later errors replace earlier ones:
        // the first case has a trailer error and then a closing error, and the closing one is
        // kept. The encoder's statistics after it do not count as errors.
        QList<QByteArray> chunks;
        const char* lastError;
        bool noSpace;
    } cases[] = {
        {"FFmpeg 5.1 on a full disk (exit status 0)",
         {"frame=    1 fps=0.0 q=3.8 size=       0kB time=00:00:00.04 bitrate=   7.6kbits/s spe",
          "ed=1.51x    \rError writing trailer of /o/x.mp4: No space left on device\n"
          "frame=   75 fps=0.0 q=2.0 Lsize=       0kB time=00:00:03.01 speed=23.8x    \n"
          "video:79kB audio:26kB subtitle:0kB other streams:0kB global headers:0kB muxing "
          "overhead: unknown\nError closing file /o/x.mp4: No space left on device\n"
          "[aac @ 0x55ee77fb9b00] Qavg: 105.936\n"},
         "Error closing file /o/x.mp4: No space left on device",
         true},
        {"an error on the progress line itself, split over chunks",
         {"frame=    1 fps=0.0 size=0kB time=00:00:00.04 speed=1.47x    Error writing tra",
          "iler of x.mp4: File too large\r"},
         "Error writing trailer of x.mp4: File too large",
         false},
        {"the closing words add nothing; the address goes",
         {"[mp4 @ 0x5581d2c3a1c0] Could not find tag for codec h264\nConversion failed!\n"},
         "[mp4] Could not find tag for codec h264",
         false},
        {"the file's own metadata and stream lines are never taken for an error",
         {"Input #0, avi, from 'x.avi':\n  Metadata:\n    title           : Error: disk full\n"
          "    comment         : No space left on device\n"},
         "",
         false},
        {"control characters are shown as '?' and the last line counts without its end",
         {"Unknown encoder 'x\x1b[2J'"},
         "Unknown encoder 'x?[2J'",
         false},
    };
    // noSpaceLeft is separate from the line: "File too large" is kept as the error but does not
    // set it, and neither does a comment in the metadata.
    for (const auto& c : cases) {
        const EncoderReport report = reportOf(c.chunks);
        EXPECT_EQ(report.lastErrorLine(), QString::fromLatin1(c.lastError)) << c.what;
        EXPECT_EQ(report.noSpaceLeft(), c.noSpace) << c.what;
    }
}

TEST(FailureReason, AnEncoderFailureIsItsErrorLineOrHowItEnded) {
    EncoderReport report = reportOf({"Unknown encoder 'xvid'\n"});
    report.exitCode = 1;
    EXPECT_EQ(FailureReason::encoderFailed(report), QStringLiteral("Unknown encoder 'xvid'"));
    EncoderReport silent;
    silent.exitCode = 3;
    EXPECT_EQ(FailureReason::encoderFailed(silent),
              QStringLiteral("The encoder ended with exit status 3."));
    silent.exitCode = -1;
    // The signal is named in the sentence and the exit status of -1 is not.
    silent.signal = 9;
    EXPECT_EQ(FailureReason::encoderFailed(silent),
              QStringLiteral("The encoder was ended by signal 9 (Killed)."));
    // A full disk has its own sentence, which replaces the error line the encoder wrote.
    EXPECT_EQ(FailureReason::encoderFailed(reportOf({"av_interleaved_write_frame(): No space "
                                                     "left on device\nConversion failed!\n"})),
              QStringLiteral("No space left in the output folder."));
}

TEST(FailureReason, AnOutputCountsWhenItPlaysForTheSourcesDuration) {
    // The table holds pointers to these two reports, so they have to live as long as it does.
    const EncoderReport quiet;
    const EncoderReport said = reportOf({"Error closing file x.mp4: File too large\n"});
    const struct {
        const char* what;
        VideoInfo source;
        VideoInfo output;
        const EncoderReport* report;
        const char* reason; // empty: the output counts
    } cases[] = {
        {"same duration", lasting(10000), lasting(10000), &quiet, ""},
        {"a little longer (padding)", lasting(10000), lasting(11000), &quiet, ""},
        {"too short", lasting(10000), lasting(7000), &quiet,
         "The output lasts 00:00:07 instead of 00:00:10."},
        // A cut clip fails at any length, the encoder's own slack does not.
        {"a cut six-second clip", lasting(6000), lasting(4040), &quiet,
         "The output lasts 00:00:04 instead of 00:00:06."},
        {"a cut three-second clip", lasting(3000), lasting(1090), &quiet,
         "The output lasts 00:00:01 instead of 00:00:03."},
        {"a cut one-second clip", lasting(1000), lasting(450), &quiet,
         "The output lasts 00:00:00 instead of 00:00:01."},
        {"a frame short of a one-second clip", lasting(1000), lasting(960), &quiet, ""},
        {"a few frames short of an hour", lasting(3600000), lasting(3599500), &quiet, ""},
        {"5 % short of an hour", lasting(3600000), lasting(3420000), &quiet, ""},
        {"6 % short of an hour", lasting(3600000), lasting(3384000), &quiet,
         "The output lasts 00:56:24 instead of 01:00:00."},
        {"unknown source: playable is enough", lasting({}), lasting({}), &quiet, ""},
        {"not playable", lasting(10000), lasting({}, false), &quiet, "The output is not playable."},
        {"not playable, with the encoder's words", lasting({}), lasting({}, false), &said,
         "The output is not playable: Error closing file x.mp4: File too large"},
        {"no duration where one is due", lasting(10000), lasting({}), &quiet,
         "The output is not playable."},
    };
    // An output may fall short by a small share of the source: 180 of 3600 seconds (5 %) pass, 216
    // (6 %) fail and are shown as 00:56:24. Short clips get no fixed allowance of seconds: 40 ms
    // off one second pass, 550 ms do not. A known source duration makes an output without one
    // count as unplayable, whereas an unknown one leaves nothing to compare.
    for (const auto& c : cases)
        EXPECT_EQ(FailureReason::outputRejected(c.source, c.output, *c.report),
                  QString::fromLatin1(c.reason))
            << c.what;
}
