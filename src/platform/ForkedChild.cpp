/*
 * Covers both sides of starting a program: the child leaves its parent's group and signal state,
 * and the parent learns through a pipe whether the exec worked.
 */
#include "platform/ForkedChild.h"

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ForkedChild {

bool detachIntoOwnGroup(pid_t parent) {
    // Checked after prctl, because a parent that died earlier would send no death signal.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        return false;
    ::setpgid(0, 0);
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &defaultAction, nullptr);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
    return true;
}

std::optional<int> awaitExec(pid_t pid, int reportFd) {
    int code = 0;
    ssize_t got;
    while ((got = ::read(reportFd, &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(reportFd);
    // The exec closed the pipe with nothing written.
    if (got <= 0)
        return std::nullopt;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return code;
}

} // namespace ForkedChild
