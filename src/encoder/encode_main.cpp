// encode: accepts the converter's encoder option dialect and runs the system's FFmpeg with
// today's equivalents in its place. With "--print-command" first (a word the dialect never
// holds) it prints that FFmpeg command, quoted for a shell, instead of running it.
#include "CodecTable.h"
#include "DialectParser.h"
#include "EncoderMessages.h"
#include "FfmpegLaunch.h"
#include "OutputContainers.h"
#include "ShellWords.h"
#include "Translation.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRefused = 2;
constexpr int kCannotStart = 127;

void say(const std::string& line) {
    std::fprintf(stderr, "%s%s\n", encode::kOwnLinePrefix, line.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool printOnly = !arguments.empty() && arguments.front() == "--print-command";
    if (printOnly)
        arguments.erase(arguments.begin());
    const encode::ParsedCommand command = encode::parseDialect(arguments);

    std::vector<std::string> ffmpegArguments;
    switch (command.kind) {
    case encode::ParsedCommand::Kind::Refused:
        say(command.error);
        return kRefused;
    case encode::ParsedCommand::Kind::Probe:
        ffmpegArguments = encode::probeArguments(command.request.input);
        break;
    case encode::ParsedCommand::Kind::Conversion: {
        if (encode::isSameFile(command.request.input, command.request.output)) {
            say("the output file is the input file; refusing to write over it");
            return kRefused;
        }
        if (const std::string container = encode::containerOf(command.request.output);
            encode::writesSeveralFiles(container)) {
            say("a ." + container +
                " output is written as several files beside it; refusing to write it");
            return kRefused;
        }
        encode::Translation translation = encode::translateConversion(command.request);
        for (const std::string& line : translation.notes)
            say(line);
        ffmpegArguments = std::move(translation.arguments);
        break;
    }
    }
    if (printOnly) {
        ffmpegArguments.insert(ffmpegArguments.begin(), encode::ffmpegProgram());
        std::printf("%s\n", encode::shellCommandLine(ffmpegArguments).c_str());
        return 0;
    }
    const int error = encode::replaceWithFfmpeg(ffmpegArguments);
    std::fprintf(stderr, "%s\n", encode::kCannotStartLine);
    say("cannot run " + encode::ffmpegProgram() + ": " + std::strerror(error));
    return kCannotStart;
}
