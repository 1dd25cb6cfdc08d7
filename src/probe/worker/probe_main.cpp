// The probe worker: answers each request record on standard input with the record of one file
// on standard output, until its input ends. Requests:
//   kind  describe (the default) | frame (one picture of the file, see FrameGrab.h)
//   path  the file's path, bytes as the file system spells them
//   text  describe: 1 adds FFmpeg's description of the input
//   side  frame: the largest width and height of the picture (16 to 1024; 128 when absent)
//   at    frame: microseconds into the file (absent: a tenth of its duration)
// A request of a kind this worker does not know is answered with "result unknown-kind".
#include "FrameGrab.h"
#include "MediaDescription.h"
#include "WireFields.h"
#include "WorkerStart.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

std::optional<long long> numberIn(const std::string* text) {
    if (!text || text->empty())
        return std::nullopt;
    char* end = nullptr;
    const long long number = std::strtoll(text->c_str(), &end, 10);
    if (*end != '\0')
        return std::nullopt;
    return number;
}

WireRecord frameFor(const std::string& path, const WireRecord& request) {
    constexpr long long kSmallest = 16;
    constexpr long long kLargest = 1024;
    constexpr long long kThumbnail = 128;
    const long long side =
        std::clamp(numberIn(fieldOf(request, "side")).value_or(kThumbnail), kSmallest, kLargest);
    return grabFrame(path, static_cast<int>(side), numberIn(fieldOf(request, "at")));
}

} // namespace

int main() {
    std::string sandbox;
    std::FILE* replies = startWorker(sandbox);
    if (!replies || !writeRecord(replies, {{"ready", "1"}, {"sandbox", sandbox}}))
        ::_exit(1);

    WireRecord request;
    while (readRecord(stdin, request)) {
        const std::string* kind = fieldOf(request, "kind");
        const std::string* path = fieldOf(request, "path");
        const std::string* text = fieldOf(request, "text");
        WireRecord reply;
        const bool frame = kind && *kind == "frame";
        if (kind && *kind != "describe" && !frame)
            reply = {{"result", "unknown-kind"}};
        else if (!path)
            reply = {{"result", "bad-request"}};
        else if (path->find('\0') != std::string::npos)
            reply = {{"result", "missing"}}; // names no file: it would open a shorter name
        else if (frame)
            reply = frameFor(*path, request);
        else
            reply = describeMedia(*path, text && *text == "1");
        if (!writeRecord(replies, reply))
            ::_exit(1);
    }
    // Without the exit handlers: nothing is left to write, and the sandbox refuses what some of
    // them would do.
    ::_exit(0);
}
