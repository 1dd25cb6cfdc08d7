#pragma once

#include <QByteArray>
#include <optional>

// What a chunk of the encoder's output that holds "time=" tells of its progress.
struct EncoderStep {
    std::optional<QByteArray> statusLine; // see statusLineIn
    std::optional<float> time;            // see progressTimeIn
};

// The step in a chunk, read once; nothing when the chunk holds no "time=".
std::optional<EncoderStep> encoderStepIn(const QByteArray& chunk);

// The encoder's status line in a chunk of its output: the first carriage-return separated
// piece that holds "frame", without line feeds. Nothing when no piece holds it.
std::optional<QByteArray> statusLineIn(const QByteArray& chunk);

// The elapsed time after the first "time=" of a chunk, when a blank follows the value (else
// the value may be cut off). Reads plain seconds ("65.50") and hh:mm:ss.xx ("00:01:05.50").
std::optional<float> progressTimeIn(const QByteArray& chunk);

// One time value: hh:mm:ss[.xx], or a leading decimal number with a full stop (the rest is
// ignored; no number reads as 0).
float readProgressTime(const QByteArray& text);
