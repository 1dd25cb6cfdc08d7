#pragma once

#include <string>
#include <vector>

namespace Encode {

// The FFmpeg to run: the path fixed at build time, else "ffmpeg" looked up on PATH.
std::string ffmpegProgram();

// True when both paths name one existing file (also through links or different spellings).
bool isSameFile(const std::string& first, const std::string& second);

// Replaces this process with FFmpeg, so its exit status, signals and priority are FFmpeg's
// own. Returns only when FFmpeg could not be started, with the error number.
int replaceWithFfmpeg(const std::vector<std::string>& arguments);

} // namespace Encode
