/*
 * Checks how many encoders may run at once, worked out from the preset, the destination name and
 * the number of cores. Sound alone and pictures up to 640x480 use one job per core. Larger
 * pictures get half the cores, or a single job with the H.264, HEVC and VP9 encoders in the table.
 * The result is at least one, even when the number of cores is unknown.
 */
#include "engine/ParallelJobs.h"

#include <gtest/gtest.h>

namespace {

Preset video(const char* vcodec, const char* width, const char* height) {
    Preset p;
    p.videoCodec = QString::fromLatin1(vcodec);
    p.videoWidth = QString::fromLatin1(width);
    p.videoHeight = QString::fromLatin1(height);
    return p;
}

Preset keepingSize(const char* vcodec) {
    Preset p = video(vcodec, "1280", "720");
    p.keepSize = true;
    return p;
}

// With libx264 at 1920x1080 the answer would be one job if the flag were overlooked, so 8 jobs on
// 8 cores show that it was seen.
Preset audioOnly() {
    Preset p = video("libx264", "1920", "1080");
    p.isAudioOnly = true;
    return p;
}

} // namespace

TEST(ParallelJobs, FollowsTheLoadOfOneEncoder) {
    // A small size outweighs the codec: 640x480 in libx264 still gets 8 jobs. Half the cores is
    // rounded down, so three cores give 1, and one core gives 1 instead of 0. A size that is no
    // number, or is negative, counts as large.
    const struct {
        const char* name;
        Preset preset;
        const char* destination;
        int cores;
        int jobs;
    } cases[] = {
        {"sound alone, by its flag", audioOnly(), "Web Video (MP4)", 8, 8},
        {"sound alone, by its destination", video("libx264", "1920", "1080"), "MP3 Audio", 8, 8},
        {"640x480 is small", video("libx264", "640", "480"), "Web Video (MP4)", 8, 8},
        {"640x360 is small", video("mpeg4", "640", "360"), "AVI", 6, 6},
        {"854x480 is large", video("mpeg4", "854", "480"), "AVI", 8, 4},
        {"large MPEG-2", video("mpeg2video", "720", "576"), "DVD Player", 4, 2},
        {"large VP8", video("libvpx", "1280", "720"), "WebM", 8, 4},
        {"large H.264", video("libx264", "1280", "720"), "Web Video (MP4)", 8, 1},
        {"large HEVC", video("libx265", "1920", "1080"), "Web Video (MP4)", 8, 1},
        {"large VP9", video("libvpx-vp9", "1920", "1080"), "WebM", 8, 1},
        {"hardware H.264", video("h264_vaapi", "1920", "1080"), "Web Video (MP4)", 8, 1},
        {"the source's size is not small", keepingSize("mpeg4"), "AVI", 8, 4},
        {"the source's size in H.264", keepingSize("libx264"), "Web Video (MP4)", 8, 1},
        {"a size that is no number", video("mpeg4", "wide", "480"), "AVI", 8, 4},
        {"no size", video("mpeg4", "", ""), "AVI", 8, 4},
        {"a negative size", video("mpeg4", "-640", "-480"), "AVI", 8, 4},
        {"one core, large", video("mpeg4", "1280", "720"), "AVI", 1, 1},
        {"three cores, large", video("mpeg4", "1280", "720"), "AVI", 3, 1},
        {"cores unknown", video("mpeg4", "320", "240"), "AVI", 0, 1},
        {"cores unknown, large", video("mpeg4", "1280", "720"), "AVI", -1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(automaticJobs(c.preset, QString::fromLatin1(c.destination), c.cores), c.jobs)
            << c.name;
}
