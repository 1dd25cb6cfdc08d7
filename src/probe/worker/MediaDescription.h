#pragma once

#include "WireFields.h"

#include <string>

// Opens the local file at path as `ffmpeg -i file:PATH` would (the file protocol only, for nested
// opens too; every program of a transport stream) and answers with its record:
//   result    ok | missing | denied | unreadable | unsupported
//   error     FFmpeg's words for a failed open
//   format    the demuxer's names
//   duration  microseconds, absent when unknown
//   size      bytes, absent when unknown
//   stream    one per stream: "type=video codec=h264 pix_fmt=yuv420p width=320 height=240
//             sar=1:1 dar=4:3 rotation=-90 channels=2 rate=44100 attached=0" (blank-free values)
//   text      with withText: what FFmpeg's log said, the input's description included
WireRecord describeMedia(const std::string& path, bool withText);
