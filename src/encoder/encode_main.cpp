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
    std::fprintf(stderr, "%s%s\n", Encode::kOwnLinePrefix, line.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool printOnly = !arguments.empty() && arguments.front() == "--print-command";
    if (printOnly)
        arguments.erase(arguments.begin());
    const Encode::ParsedCommand command = Encode::parseDialect(arguments);

    std::vector<std::string> ffmpegArguments;
    switch (command.kind) {
    case Encode::ParsedCommand::Kind::Refused:
        say(command.error);
        return kRefused;
    case Encode::ParsedCommand::Kind::Probe:
        ffmpegArguments = Encode::probeArguments(command.request.input);
        break;
    case Encode::ParsedCommand::Kind::Conversion: {
        if (Encode::isSameFile(command.request.input, command.request.output)) {
            say("the output file is the input file; refusing to write over it");
            return kRefused;
        }
        if (const std::string container = Encode::containerOf(command.request.output);
            Encode::writesSeveralFiles(container)) {
            say("a ." + container +
                " output is written as several files beside it; refusing to write it");
            return kRefused;
        }
        Encode::Translation translation = Encode::translateConversion(command.request);
        for (const std::string& line : translation.notes)
            say(line);
        ffmpegArguments = std::move(translation.arguments);
        break;
    }
    }
    if (printOnly) {
        ffmpegArguments.insert(ffmpegArguments.begin(), Encode::ffmpegProgram());
        std::printf("%s\n", Encode::shellCommandLine(ffmpegArguments).c_str());
        return 0;
    }
    // The program's log shows its own options; this line beside them is what really runs.
    // Control characters in names show as "?", as FFmpeg's own messages show them: a name must
    // not break the line nor reach a terminal that shows the log.
    if (command.kind == Encode::ParsedCommand::Kind::Conversion) {
        std::vector<std::string> words = ffmpegArguments;
        words.insert(words.begin(), Encode::ffmpegProgram());
        std::string line = Encode::shellCommandLine(words);
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        std::fprintf(stderr, "%s%s\n", Encode::kRunsLinePrefix, line.c_str());
    }
    const int error = Encode::replaceWithFfmpeg(ffmpegArguments);
    std::fprintf(stderr, "%s\n", Encode::kCannotStartLine);
    say("cannot run " + Encode::ffmpegProgram() + ": " + std::strerror(error));
    return kCannotStart;
}
