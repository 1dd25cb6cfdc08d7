#include "probe/VideoInfo.h"

#include "base/NumberedError.h"

#include <gtest/gtest.h>

TEST(VideoInfo, GetSecondsCountsOnlyARealDuration) {
    const struct {
        const char* duration;
        int seconds; // or the error number
        bool throws;
    } cases[] = {
        {"00:01:05", 65, false},
        {"1:2:3", 3723, false},
        {"596523:14:07", 2147483647, false},
        {"596523:14:08", ErrorNumber::kOverflow, true},
        {"00:01", ErrorNumber::kTypeMismatch, true},
        {"aa:00:00", ErrorNumber::kTypeMismatch, true},
        {"nan:00:00", ErrorNumber::kTypeMismatch, true},
        {"00:inf:00", ErrorNumber::kTypeMismatch, true},
    };
    for (const auto& c : cases) {
        VideoInfo info;
        info.duration = QString::fromLatin1(c.duration);
        try {
            EXPECT_EQ(info.durationSeconds(), c.seconds) << c.duration;
            EXPECT_FALSE(c.throws) << c.duration;
        } catch (const NumberedError& error) {
            EXPECT_TRUE(c.throws) << c.duration;
            EXPECT_EQ(error.number(), c.seconds) << c.duration;
        }
    }
}
