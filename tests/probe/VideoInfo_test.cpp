/*
 * Checks how VideoInfo turns its stored fields into counts and display text. The tests fill the
 * fields by hand, so no file is opened.
 */
#include "probe/VideoInfo.h"

#include <gtest/gtest.h>

TEST(VideoInfo, CountsAndShowsOnlyAKnownDuration) {
    // Seconds are cut off, not rounded: 65990 ms gives 65. 2147483647999 ms still fits a qint32 as
    // 2147483647 seconds; one millisecond more has no count, yet its text carries on to
    // 596523:14:08.
    const struct {
        std::optional<qint64> ms;
        std::optional<qint32> seconds; // absent: unknown or too long to count
        const char* text;
    } cases[] = {
        {std::nullopt, std::nullopt, ""},
        {0, 0, "00:00:00"},
        {65990, 65, "00:01:05"},
        {3723450, 3723, "01:02:03"},
        {2147483647999, 2147483647, "596523:14:07"},
        {2147483648000, std::nullopt, "596523:14:08"},
    };
    for (const auto& c : cases) {
        VideoInfo info;
        if (c.ms)
            info.duration = std::chrono::milliseconds(*c.ms);
        EXPECT_EQ(info.durationSeconds(), c.seconds) << c.text;
        EXPECT_EQ(info.durationText(), QString::fromLatin1(c.text));
    }
}

TEST(VideoInfo, ARejectionShowsTheNameAndReasonWithoutControlCharacters) {
    VideoInfo info;
    info.filePath = QStringLiteral("/v/a\nb\x1b[2J.avi");
    info.errorText = QStringLiteral("Can't access file.");
    EXPECT_EQ(
        info.rejection(),
        QStringLiteral("Failed to load video file: /v/a\\nb\\x1b[2J.avi. Can't access file."));
    // Unlike rejection(), which spells out the line break and the escape character, loadFailure()
    // keeps the path exactly as given.
    EXPECT_EQ(loadFailure(info.filePath, info.errorText),
              QStringLiteral("Failed to load video file: ") + info.filePath +
                  QStringLiteral(". Can't access file."));
    EXPECT_TRUE(info.sizeText().isEmpty());
}
