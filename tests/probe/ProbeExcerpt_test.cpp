/*
 * Checks how inputDescription cuts the part about the input file out of an encoder's console text.
 * Each case joins sample pieces into one text and expects an exact stretch of it, line ends
 * included, or the whole text when no start marker is found.
 */
#include "probe/ProbeExcerpt.h"

#include <gtest/gtest.h>

namespace {

const QString kCommand = QStringLiteral("/opt/q/encode -i \"/v/clip.avi\"\r\n");
const QString kTodayBanner =
    QStringLiteral("ffmpeg version 5.1.6-0+deb12u1 Copyright (c) 2000-2024 the FFmpeg developers\n"
                   "  built with gcc 12 (Debian 12.2.0-14)\n"
                   "  configuration: --prefix=/usr --enable-gpl\n");
// The title "At least once" is a trap: it holds the words of the closing marker but not at the
// start of its line, so the excerpt must run on past it.
const QString kInput =
    QStringLiteral("Input #0, avi, from '/v/clip.avi':\n"
                   "  Metadata:\n"
                   "    title           : At least once\n"
                   "  Duration: 00:00:01.00, start: 0.000000, bitrate: 250 kb/s\n"
                   "  Stream #0:0: Video: mpeg4, yuv420p, 160x120, 25 fps\n");
const QString kClosing = QStringLiteral("At least one output file must be specified\n");

} // namespace

TEST(InputDescription, TakesTheInputBlockBetweenTheMarkers) {
    // The old build line ends right after mingw32 and a bracket; the expected excerpt starts at
    // the line break that follows, hence the leading "\r\n" in the cases below.
    const QString oldBanner = QStringLiteral(
        "FFmpeg version SVN-r25000, Copyright (c) 2000-2010 the FFmpeg developers\r\n"
        "  built on Oct 10 2010 with gcc 4.4.2 (mingw32)\r\n");
    const QString oldInput = QStringLiteral("Input #0, avi, from 'clip.avi':\r\n"
                                            "  Duration: 00:00:01.00, start: 0.000000\r\n");
    // The closing line itself is never part of what is shown.
    struct Case {
        const char* what;
        QString probe;
        QString shown;
    } cases[] = {
        {"build line names mingw32: from its line break to the closing line",
         kCommand + oldBanner + oldInput + QStringLiteral("At least one output file\r\n"),
         QStringLiteral("\r\n") + oldInput},
        {"mingw32 but no closing line: to the end", kCommand + oldBanner + oldInput,
         QStringLiteral("\r\n") + oldInput},
        {"today's encoder: from the Input line to the line beginning At least",
         kCommand + kTodayBanner + kInput + kClosing, kInput},
        {"Input line but no closing line: to the end", kCommand + kTodayBanner + kInput, kInput},
        {"neither marker: the whole text", kCommand + kTodayBanner + kClosing,
         kCommand + kTodayBanner + kClosing},
        {"empty probe text", QString(), QString()},
        {"an Input marker inside the file name is not a line start",
         QStringLiteral("/opt/q/encode -i \"/v/Input #1.avi\"\r\n") + kTodayBanner + kInput +
             kClosing,
         kInput},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inputDescription(c.probe), c.shown) << c.what;
}
