// The probe worker: answers each request record on standard input with the record of one file
// on standard output, until its input ends. Requests:
//   kind  describe (the default)
//   path  the file's path, bytes as the file system spells them
//   text  1: add FFmpeg's description of the input
// A later kind may decode a frame; a request of a kind this worker does not know is answered
// with "result unknown-kind".
#include "LogCapture.h"
#include "MediaDescription.h"
#include "Sandbox.h"
#include "WireFields.h"

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

int main() {
    // Dies with the program that asked, even while stuck in a read that never returns.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Replies go out on a copy of standard output of their own; whatever else writes to
    // standard output lands on standard error and cannot break a record.
    const int replyFd = ::dup(STDOUT_FILENO);
    if (replyFd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 1;
    std::FILE* replies = ::fdopen(replyFd, "w");
    if (!replies)
        return 1;
    LogCapture::install();
    const std::string sandbox = enterSandbox();
    if (!writeRecord(replies, {{"ready", "1"}, {"sandbox", sandbox}}))
        return 1;

    WireRecord request;
    while (readRecord(stdin, request)) {
        const std::string* kind = fieldOf(request, "kind");
        const std::string* path = fieldOf(request, "path");
        const std::string* text = fieldOf(request, "text");
        WireRecord reply;
        if (kind && *kind != "describe")
            reply = {{"result", "unknown-kind"}};
        else if (!path)
            reply = {{"result", "bad-request"}};
        else if (path->find('\0') != std::string::npos)
            reply = {{"result", "missing"}}; // names no file: it would open a shorter name
        else
            reply = describeMedia(*path, text && *text == "1");
        if (!writeRecord(replies, reply))
            return 1;
    }
    return 0;
}
