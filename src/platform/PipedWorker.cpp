/*
 * Runs a helper program joined to the caller by a socket pair, and looks after it until it is
 * reaped. start forks, makes the socket the child's input and output, and learns through a
 * separate pipe whether the exec worked. Callers then send a request, sleep in waitForData and
 * collect the answer with receive; a pidfd, where the kernel gives one, tells when the helper
 * ends. kill, reap and howItEnded share m_reaped and m_status: once m_reaped is set, the pid is
 * not signalled again, as it may belong to another process.
 */
#include "platform/PipedWorker.h"

#include "base/NumberedError.h"
#include "platform/ForkedChild.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Only marked for translation here; raise looks the text up and puts the system's error message in
// for %1.
const char* const kSocketFailed = QT_TRANSLATE_NOOP("PipedWorker", "Could not create pipe: %1");
const char* const kStartFailed =
    QT_TRANSLATE_NOOP("PipedWorker", "Could not create piped process: %1");

[[noreturn]] void raise(int number, const char* text, int code) {
    throw NumberedError(
        number, QCoreApplication::translate("PipedWorker", text).arg(qt_error_string(code)));
}

// Sends errno to awaitExec in the parent. _exit leaves out the exit handlers and the buffered
// output that the fork copied from the parent.
[[noreturn]] void failInChild(int reportFd) {
    const int code = errno;
    while (::write(reportFd, &code, sizeof code) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// Between fork and exec: async-signal-safe calls only.
[[noreturn]] void becomeHelper(pid_t parent, int socket, int reportFd, const char* program) {
    if (!ForkedChild::detachIntoOwnGroup(parent))
        ::_exit(127);
    // Descriptors made by dup2 lack the close-on-exec flag, so input and output outlive the exec
    // while the original socket closes.
    if (::dup2(socket, STDIN_FILENO) != STDIN_FILENO ||
        ::dup2(socket, STDOUT_FILENO) != STDOUT_FILENO)
        failInChild(reportFd);
    // Nothing else of the program's reaches the helper: every other descriptor closes at the
    // exec (the report pipe with it, as it should). A kernel without close_range relies on the
    // helper closing them itself.
    ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    char* const argv[] = {const_cast<char*>(program), nullptr};
    ::execve(program, argv, environ);
    // execve returns only on failure; the report pipe is still open then, since close-on-exec acts
    // on a successful exec.
    failInChild(reportFd);
}

} // namespace

std::unique_ptr<PipedWorker> PipedWorker::start(const QString& program) {
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        raise(ErrorNumber::kPipeCreate, kSocketFailed, errno);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        // Saved because close may change errno.
        const int code = errno;
        ::close(sockets[0]);
        ::close(sockets[1]);
        raise(ErrorNumber::kProcessStart, kStartFailed, code);
    }
    // Encoded before the fork, as allocating memory in the child is not async-signal-safe.
    const QByteArray programBytes = QFile::encodeName(program);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        becomeHelper(parent, sockets[1], report[1], programBytes.constData());
    }
    // The child's ends are closed here too: with the socket's left open, receive would not notice
    // the helper closing its side, and with the pipe's, awaitExec would not see the end of file.
    const int forkError = errno;
    ::close(sockets[1]);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        ::close(sockets[0]);
        raise(ErrorNumber::kProcessStart, kStartFailed, forkError);
    }
    ::setpgid(pid, pid);
    if (const std::optional<int> code = ForkedChild::awaitExec(pid, report[0])) {
        ::close(sockets[0]);
        raise(ErrorNumber::kProcessStart, kStartFailed, *code);
    }
    return std::unique_ptr<PipedWorker>(new PipedWorker(pid, sockets[0]));
}

PipedWorker::PipedWorker(pid_t pid, int socket) : m_pid(pid), m_socket(socket) {
    // Lets receive read until nothing is left and send set its own limit on waiting. The helper's
    // end is not affected and stays blocking.
    const int flags = ::fcntl(m_socket, F_GETFL);
    ::fcntl(m_socket, F_SETFL, flags | O_NONBLOCK);
    // -1 where the kernel has no pidfds; waitForData then watches the socket alone.
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

PipedWorker::~PipedWorker() {
    kill();
    ::close(m_socket);
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

bool PipedWorker::send(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(m_socket, bytes.constData() + done,
                                 static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // A request larger than the socket holds: wait for the helper to read on.
            pollfd writable{m_socket, POLLOUT, 0};
            // A helper that makes no room within a second counts as no longer reading; part of the
            // bytes may have gone out by then.
            if (::poll(&writable, 1, 1000) > 0)
                continue;
        }
        return false;
    }
    return true;
}

PipedWorker::Wait PipedWorker::waitForData(int timeoutMs) {
    pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_pidFd, POLLIN, 0}};
    const nfds_t count = m_pidFd >= 0 ? 2 : 1;
    int ready;
    // poll would wait forever on a negative timeout, so it becomes 0 here.
    while ((ready = ::poll(fds, count, timeoutMs < 0 ? 0 : timeoutMs)) < 0 && errno == EINTR) {
    }
    if (ready <= 0)
        return Wait::Quiet;
    // What it wrote before it ended is read first.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
        return Wait::Data;
    return Wait::Ended;
}

bool PipedWorker::receive(QByteArray& buffer) {
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::recv(m_socket, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN means all has been read for now. A closed socket (0) or another error gives
        // false, with what came before it already in buffer.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void PipedWorker::kill() {
    if (m_reaped)
        return;
    // Safe while unreaped: the id stays reserved, and with it the group.
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    if (reap(200))
        return;
    // Stuck in the kernel (a stalled network mount): reaped whenever it lets go, by a thread of
    // its own, so the caller never waits for it.
    m_reaped = true;
    // The thread holds its own copy of the pid, as this object may be gone before the helper is.
    std::thread([pid = m_pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool PipedWorker::reap(int timeoutMs) {
    if (m_reaped)
        return true;
    if (timeoutMs >= 0 && m_pidFd >= 0) {
        pollfd ended{m_pidFd, POLLIN, 0};
        ::poll(&ended, 1, timeoutMs);
    }
    pid_t result;
    do {
        // A timed call did its waiting on the pidfd above and only looks here; a negative timeout
        // blocks until the helper ends.
        result = ::waitpid(m_pid, &m_status, timeoutMs < 0 ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    // ECHILD means no such child is left to wait for, so it counts as reaped.
    m_reaped = result == m_pid || (result < 0 && errno == ECHILD);
    return m_reaped;
}

QString PipedWorker::howItEnded() {
    // The socket can close shortly before the process ends, hence the wait.
    if (!reap(1000)) {
        kill();
        return QCoreApplication::translate("PipedWorker", "it stopped answering");
    }
    if (WIFSIGNALED(m_status)) {
        const int signal = WTERMSIG(m_status);
        return QCoreApplication::translate("PipedWorker", "signal %1 (%2)")
            .arg(QString::number(signal), QString::fromLocal8Bit(::strsignal(signal)));
    }
    return QCoreApplication::translate("PipedWorker", "exit status %1")
        .arg(WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1);
}
