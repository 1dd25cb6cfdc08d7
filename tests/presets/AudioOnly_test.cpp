/*
 * Checks how a destination's name and a preset's own mark decide whether the output is audio only,
 * with one table of cases run through both functions.
 */
#include "presets/AudioOnly.h"

#include <gtest/gtest.h>

TEST(AudioOnly, TheDestinationsNameOrThePresetsMarkDecides) {
    const struct {
        const char* destination;
        bool marked;
        bool audioDestination;
        bool audioOnly;
    } cases[] = {
        {"MP3 Audio", false, true, true},
        {"Audio", false, true, true},
        {"audio player", false, false, false}, // the letter case counts
        {"AUDIO", false, false, false},
        {"Phone", false, false, false},
        {"Phone", true, false, true}, // a plan's line carries the mark without the name
        {"", true, false, true},
    };
    for (const auto& c : cases) {
        Preset preset;
        // The mark reaches writesAudioOnly alone: a marked preset under Phone writes audio only
        // although Phone is no audio destination.
        preset.isAudioOnly = c.marked;
        const QString destination = QString::fromLatin1(c.destination);
        EXPECT_EQ(isAudioDestination(destination), c.audioDestination) << c.destination;
        EXPECT_EQ(writesAudioOnly(preset, destination), c.audioOnly) << c.destination;
    }
}
