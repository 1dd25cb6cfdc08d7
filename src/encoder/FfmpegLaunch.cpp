#include "FfmpegLaunch.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace Encode {

std::string ffmpegProgram() {
#ifdef QUORVANE_FFMPEG
    return QUORVANE_FFMPEG;
#else
    return "ffmpeg";
#endif
}

bool isSameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

int replaceWithFfmpeg(const std::vector<std::string>& arguments) {
    const std::string program = ffmpegProgram();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A path with a slash is run as it is; a bare name is searched on PATH.
    ::execvp(program.c_str(), argv.data());
    return errno;
}

} // namespace Encode
