#include "engine/BatchClock.h"
#include "engine/TimingText.h"

#include <gtest/gtest.h>

#include <QList>

TEST(BatchClock, EstimatesFromMediaPerWallSecondOnceSettled) {
    struct Case {
        const char* name;
        double done, total;
        qint64 nowMs;
        std::optional<double> left;
    } cases[] = {
        {"first seconds: nothing wild", 50, 100, 4000, std::nullopt},
        {"too little of the media done", 1, 100, 20000, std::nullopt},
        {"half done in 10 s", 50, 100, 10000, 10},
        {"a tenth done in 6 s", 10, 100, 6000, 54},
        {"everything done", 100, 100, 30000, std::nullopt},
        {"nothing to convert", 0, 0, 30000, std::nullopt},
        {"done past the total counts as the total", 150, 100, 30000, std::nullopt},
    };
    for (const Case& c : cases) {
        BatchClock clock;
        clock.start(1000);
        clock.update(c.done, c.total, 1000 + c.nowMs);
        EXPECT_EQ(clock.secondsLeft(), c.left) << c.name;
        EXPECT_EQ(clock.elapsedSeconds(), c.nowMs / 1000) << c.name;
    }
    // A clock that went backwards never gives a negative elapsed time.
    BatchClock clock;
    clock.start(5000);
    clock.update(1, 2, 100);
    EXPECT_EQ(clock.elapsedSeconds(), 0);
}

TEST(BatchClock, OnceAFileHasEndedTheLaterWholeFilesSetThePace) {
    // Like files of 10 s of media, each taking 4 s: 3 s of encoding that the encoder reports,
    // then 1 s of start-up and check that it does not. The batch's own start-up (1 s before the
    // first file) is no file's cost.
    struct Case {
        const char* name;
        QList<qint64> fileStartsMs; // of files of 10 s of media each
        double done;
        qint64 nowMs;
        double left;
    } cases[] = {
        // 3 files left from the third's start (12 s), 1 s of it gone; the plain media pace
        // (25 of 50 in 10 s) would say 9 s.
        {"the third file half encoded", {1000, 5000, 9000}, 25, 10000, 11},
        // Slower than the others: never less than the media left at the files' pace.
        {"the third file slower than the others", {1000, 5000, 9000}, 25, 21000, 10},
        // A first file slowed by a cold start (6 s) no longer weighs once later files are done:
        // 2 files left at 4 s from the fourth's start, 1 s of it gone (all files: 8.3 s).
        {"a cold first file", {1000, 7000, 11000, 15000}, 32.5, 16000, 7},
    };
    for (const Case& c : cases) {
        BatchClock clock;
        clock.start(0);
        double media = 0;
        for (const qint64 startMs : c.fileStartsMs) {
            clock.fileStarted(media, startMs);
            media += 10;
        }
        clock.update(c.done, 50, c.nowMs);
        EXPECT_EQ(clock.secondsLeft(), c.left) << c.name;
    }
}

TEST(TimingText, ReadsAsPeopleSayIt) {
    using namespace TimingText;
    EXPECT_EQ(clockText(7), u"0:07");
    EXPECT_EQ(clockText(750), u"12:30");
    EXPECT_EQ(clockText(3723), u"1:02:03");
    EXPECT_EQ(clockText(-5), u"0:00");
    EXPECT_EQ(timeLeftText(59), u"less than a minute left");
    EXPECT_EQ(timeLeftText(60), u"about 1 min left");
    EXPECT_EQ(timeLeftText(170), u"about 3 min left");
    EXPECT_EQ(timeLeftText(3600), u"about 1 h left");
    EXPECT_EQ(timeLeftText(7500), u"about 2 h 5 min left");
    EXPECT_EQ(batchTimingLine(2, 5, 65, 180),
              u"File 2 of 5 \u00b7 1:05 elapsed \u00b7 about 3 min left");
    EXPECT_EQ(batchTimingLine(1, 1, 3, std::nullopt), u"File 1 of 1 \u00b7 0:03 elapsed");
}
