#pragma once

#include <string>

// FFmpeg's log, kept as the `ffmpeg` program prints it on a pipe: messages up to the info level,
// control characters as "?", a message repeated right after itself counted in one
// "Last message repeated N times" line.
namespace LogCapture {

// Routes FFmpeg's log here; call once, before any other FFmpeg call.
void install();
// Starts a new text (the previous one is dropped).
void begin();
// The text since begin.
std::string take();
// Whether, since begin, a library said it could not find a stream's codec parameters.
bool sawMissingParameters();

} // namespace LogCapture
