#include "platform/ForkedChild.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace forkedChild {

bool detachIntoOwnGroup(pid_t parent) {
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

} // namespace forkedChild
