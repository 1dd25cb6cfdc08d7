#include "WorkerStart.h"

#include "LogCapture.h"
#include "Sandbox.h"
#include "Sanitizers.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Standard error is the starting program's, maybe a terminal or a log file: a demuxer has
// nothing to say there (FFmpeg's log is taken), so it goes nowhere. A build with
// AddressSanitizer keeps it for its reports.
bool quietStandardError() {
#if defined(QUORVANE_WITH_ASAN)
    return true;
#else
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0)
        return false;
    const bool moved = ::dup2(nowhere, STDERR_FILENO) == STDERR_FILENO;
    ::close(nowhere);
    return moved;
#endif
}

} // namespace

std::FILE* startWorker(std::string& sandbox) {
    // Dies with the program that asked, even while stuck in a read that never returns.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Sandbox::closeInheritedDescriptors();
    const int replyFd = ::dup(STDOUT_FILENO);
    if (replyFd < 0 || !quietStandardError() || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return nullptr;
    std::FILE* replies = ::fdopen(replyFd, "w");
    if (!replies)
        return nullptr;
    LogCapture::install();
    const bool bounded = Sandbox::boundMemory();
    sandbox = Sandbox::enter();
    if (bounded)
        sandbox += sandbox.empty() ? "memory" : " memory";
    return replies;
}
