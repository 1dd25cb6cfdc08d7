#include "cli/InterruptWatcher.h"

#include "platform/ChildProcess.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_fds[2] = {-1, -1};

extern "C" void onInterrupt(int signal) {
    const int saved = errno;
    const auto byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(g_fds[1], &byte, 1);
    errno = saved;
}

void catchSignal(int signal) {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

// Ctrl+Z: the encoders run in process groups of their own, which the terminal's stop does not
// reach, so they are stopped first (a part of a parallel batch passes it on to its own); then
// this program stops as it would have. Once it goes on (fg, bg), they go on too.
void stopWithChildren() {
    ChildProcess::signalEveryGroup(SIGTSTP);
    ::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    // Running again.
    catchSignal(SIGTSTP);
    ChildProcess::signalEveryGroup(SIGCONT);
}

} // namespace

InterruptWatcher::InterruptWatcher() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0)
        return;
    m_notifier = new QSocketNotifier(g_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InterruptWatcher::onSignal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT})
        catchSignal(signal);
    // A reader that went away (| head) must not end us with the encoder still running.
    ::signal(SIGPIPE, SIG_IGN);
}

InterruptWatcher::~InterruptWatcher() {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGTSTP, SIG_DFL);
    ::signal(SIGCONT, SIG_DFL);
    delete m_notifier;
    for (int& fd : g_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void InterruptWatcher::onSignal() {
    char buffer[16];
    bool interrupt = false;
    for (ssize_t n; (n = ::read(g_fds[0], buffer, sizeof buffer)) > 0;) {
        for (ssize_t k = 0; k < n; ++k) {
            const int signal = static_cast<unsigned char>(buffer[k]);
            if (signal == SIGTSTP) {
                stopWithChildren();
            } else if (signal == SIGCONT) {
                // Stopped by some other means than Ctrl+Z: the children go on with us.
                ChildProcess::signalEveryGroup(SIGCONT);
            } else {
                interrupt = true;
                if (m_signal == 0)
                    m_signal = signal;
            }
        }
    }
    if (interrupt && m_handler)
        m_handler();
}
