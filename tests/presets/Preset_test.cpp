/*
 * Runs Preset::frameSize() over pairs of width and height texts and compares each result with the
 * expected size, or with none.
 */
#include "presets/Preset.h"

#include <gtest/gtest.h>

TEST(Preset, AFrameSizeIsTwoWholeNumbersAboveZero) {
    const struct {
        const char* width;
        const char* height;
        bool keepSize;
        // One bad side is enough to give no size, as 0 beside 480 shows. Spaces around a number do
        // no harm, but 99999999999 does not fit a 32-bit int.
        std::optional<QSize> size;
    } cases[] = {
        {"640", "480", false, QSize(640, 480)},
        {" 320 ", "240 ", false, QSize(320, 240)},
        {"640", "480", true, std::nullopt}, // the source's size, whatever it is
        {"", "", false, std::nullopt},
        {"0", "480", false, std::nullopt},
        {"-640", "480", false, std::nullopt},
        {"640.5", "480", false, std::nullopt},
        {"99999999999", "2", false, std::nullopt},
        {"wide", "480", false, std::nullopt},
    };
    for (const auto& c : cases) {
        Preset preset;
        preset.videoWidth = QString::fromLatin1(c.width);
        preset.videoHeight = QString::fromLatin1(c.height);
        preset.keepSize = c.keepSize;
        EXPECT_EQ(preset.frameSize(), c.size) << c.width << "x" << c.height;
    }
}
