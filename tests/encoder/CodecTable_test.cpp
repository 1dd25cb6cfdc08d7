/*
 * Checks how the container is taken from a file name and how the nearest permitted value is
 * chosen.
 */
#include "CodecTable.h"

#include <array>
#include <gtest/gtest.h>

TEST(CodecTable, TheContainerIsTheFileNamesOwnExtension) {
    // A dot in a folder name or at the start of the file name begins no extension.
    const struct {
        const char* path;
        const char* container;
    } cases[] = {{"/v/clip.MP4", "mp4"}, {"/v.d/clip", ""},      {"/v/.hidden", ""},
                 {"a.b.webm", "webm"},   {"/v/-x y.Ogg", "ogg"}, {"clip.", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Encode::containerOf(c.path), c.container) << c.path;
}

TEST(CodecTable, NearestPrefersTheLargerOnATie) {
    constexpr std::array<int, 3> rates{11025, 22050, 44100};
    // 33075 is 11025 away from both 22050 and 44100.
    EXPECT_EQ(Encode::nearestOf(rates, 33075), 44100);
    EXPECT_EQ(Encode::nearestOf(rates, 1), 11025);
    EXPECT_EQ(Encode::nearestOf(rates, 96000), 44100);
    EXPECT_EQ(Encode::nearestOf(rates, 22050), 22050);
}
