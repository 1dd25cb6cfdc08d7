#pragma once

#include "WireFields.h"

#include <cstdint>
#include <optional>
#include <string>

// Decodes one picture of the local file at path and answers with its record:
//   result  ok | no-video | undecodable | missing | denied | unreadable
//   error   FFmpeg's words for a failed open or decode
//   time    microseconds into the file of the picture taken
//   duration  the file's, in microseconds, absent when unknown
//   width, height, dar  the video stream's own frame size and display aspect ("16:9")
//   image   the picture as PNG; upright (rotation applied), in its display shape
//           (sample aspect applied), at most side pixels wide and high, never enlarged
// The picture is the first one at atMicroseconds, by default a tenth into the file; a black one
// there gives way to the next picture that is not black, within a few seconds.
WireRecord grabFrame(const std::string& path, int side, std::optional<std::int64_t> atMicroseconds);
