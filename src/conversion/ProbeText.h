#pragma once

#include <QString>
#include <optional>

// What the encoder's description of one input says about it.
struct ProbeFindings {
    bool unusable = false; // the encoder could not read the input
    QString duration;      // hh:mm:ss, or empty when no duration is given
    std::optional<QString> width;
    std::optional<QString> height;
    // The duration to the hundredth, and the first video and audio streams' codecs ("h264").
    std::optional<double> seconds;
    std::optional<QString> videoCodec;
    std::optional<QString> audioCodec;
};

// Reads the encoder's output for the input at filePath. Only the encoder's own lines count:
// the input's name (wherever the encoder repeats it) and its metadata blocks are never taken
// for a duration, a stream or a failure message.
ProbeFindings readProbeText(const QString& output, const QString& filePath);
