#pragma once

#include <QString>

#include <chrono>
#include <optional>

// The tests' own reading of the encoder's text description of an input, to hold the probe
// worker's answers against.

// What the encoder's description of one input says about it.
struct ProbeFindings {
    bool unusable = false; // the encoder could not read the input
    // To the millisecond the encoder prints; absent when no duration is given.
    std::optional<std::chrono::milliseconds> duration;
    std::optional<int> width;
    std::optional<int> height;
    // The first video and audio streams' codecs ("h264").
    std::optional<QString> videoCodec;
    std::optional<QString> audioCodec;
};

// Reads the encoder's output for the input at filePath. Only the encoder's own lines count.
// The input's name (as given or as the encoder prints it, control characters as "?") and its
// metadata blocks are never taken for a failure message. A tag name or a file name may hold
// line breaks and so add lines of any shape, but never remove one: the duration is taken only
// from the one duration line there is, and the frame size only from stream lines that follow
// it numbered from 0 up in order; look-alikes leave them unknown.
ProbeFindings readProbeText(const QString& output, const QString& filePath);
