#include "platform/ChildProcess.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The groups of the children now running, of every thread: a stop of the whole program is
// passed on to them.
std::mutex g_groupsMutex;
std::set<pid_t> g_groups;

void rememberGroup(pid_t group) {
    const std::lock_guard lock(g_groupsMutex);
    g_groups.insert(group);
}

void forgetGroup(pid_t group) {
    const std::lock_guard lock(g_groupsMutex);
    g_groups.erase(group);
}

// text holds %1 for what the system says of its error code.
Failure failure(const char* text, int code) {
    return {QCoreApplication::translate("ChildProcess", text).arg(qt_error_string(code))};
}

const char* const kPipeFailed = QT_TRANSLATE_NOOP("ChildProcess", "Could not create pipe: %1");
const char* const kPipeStateFailed =
    QT_TRANSLATE_NOOP("ChildProcess", "Could not set pipe state: %1");
const char* const kStartFailed =
    QT_TRANSLATE_NOOP("ChildProcess", "Could not create piped process: %1");

// A killed child is reaped within this long; one stuck in the kernel longer (a stalled network
// mount) is reaped by a thread of its own whenever it lets go, so the owner never waits for it.
constexpr int kReapMs = 200;

// Writes errno into the report pipe and ends the child: it could not become the program.
[[noreturn]] void failInChild(int reportFd) {
    const int code = errno;
    while (::write(reportFd, &code, sizeof code) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// Makes fd also the standard descriptor target, kept open across exec.
bool becomeStandard(int fd, int target) {
    if (fd == target)
        return ::fcntl(fd, F_SETFD, 0) == 0;
    return ::dup2(fd, target) == target;
}

// The child dies with the thread that started it (even when that thread's process is killed
// outright), leads a process group of its own and has no inherited signal mask, every signal back
// at its default action. False when the parent is already gone, so the request came too late.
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

// Runs in the new child between fork and exec: only async-signal-safe calls from here on.
// channelFd: the pipe's write end or the child's end of the socket.
[[noreturn]] void becomeProgram(pid_t parent, ChildProcess::Channels channels, int channelFd,
                                int reportFd, const char* program, char* const* argv,
                                const char* folder) {
    if (!detachIntoOwnGroup(parent))
        ::_exit(127);

    if (channels == ChildProcess::Channels::MergedOutput) {
        const int input = ::open("/dev/null", O_RDONLY);
        if (input < 0 || !becomeStandard(input, STDIN_FILENO) ||
            !becomeStandard(channelFd, STDOUT_FILENO) || !becomeStandard(channelFd, STDERR_FILENO))
            failInChild(reportFd);
        if (input > STDERR_FILENO)
            ::close(input);
    } else {
        if (!becomeStandard(channelFd, STDIN_FILENO) || !becomeStandard(channelFd, STDOUT_FILENO))
            failInChild(reportFd);
        // Nothing else of the program's reaches the child: every other descriptor closes at the
        // exec (the report pipe with it, as it should). A kernel without close_range relies on
        // the child closing them itself.
        ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
    }
    if (*folder && ::chdir(folder) != 0)
        failInChild(reportFd);
    ::execve(program, argv, environ);
    failInChild(reportFd);
}

// Waits on reportFd, the read end of a close-on-exec pipe, until the child has become its
// program, then closes it. When the child reported its exec's error there instead, the child is
// reaped and that error returned.
std::optional<int> awaitExec(pid_t pid, int reportFd) {
    int code = 0;
    ssize_t got;
    while ((got = ::read(reportFd, &code, sizeof code)) < 0 && errno == EINTR) {
    }
    ::close(reportFd);
    if (got <= 0)
        return std::nullopt;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return code;
}

} // namespace

ChildProcess::~ChildProcess() {
    end();
    closePipe();
    closePidFd();
}

void ChildProcess::end() {
    if (m_pid > 0 && !m_reaped) {
        killGroup();
        if (!reapWithin(kReapMs)) {
            m_reaped = true;
            forgetGroup(m_pid);
            std::thread([pid = m_pid] {
                while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }).detach();
            closePidFd();
        }
    }
}

Outcome ChildProcess::start(const QString& program, const QStringList& arguments,
                            const QString& workingFolder, Channels channels) {
    int fds[2];
    const int made = channels == Channels::MergedOutput
                         ? ::pipe2(fds, O_CLOEXEC)
                         : ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
    if (made != 0)
        return failure(kPipeFailed, errno);
    m_readFd = fds[0];
    const int writeFd = fds[1];
    const int flags = ::fcntl(m_readFd, F_GETFL);
    if (flags < 0 || ::fcntl(m_readFd, F_SETFL, flags | O_NONBLOCK) != 0) {
        const int code = errno;
        ::close(writeFd);
        closePipe();
        return failure(kPipeStateFailed, code);
    }

    const QByteArray programBytes = QFile::encodeName(program);
    std::vector<QByteArray> argumentBytes;
    argumentBytes.reserve(static_cast<size_t>(arguments.size()));
    for (const QString& argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programBytes.constData()));
    for (QByteArray& bytes : argumentBytes)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    const QByteArray folderBytes = QFile::encodeName(workingFolder);

    // The child reports a failed start through this pipe; it closes on a successful exec.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        const int code = errno;
        ::close(writeFd);
        closePipe();
        return failure(kStartFailed, code);
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        becomeProgram(parent, channels, writeFd, report[1], programBytes.constData(), argv.data(),
                      folderBytes.constData());
    }
    const int forkError = errno;
    // Only the child holds the other end: end of output is seen once the group is gone.
    ::close(writeFd);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        closePipe();
        return failure(kStartFailed, forkError);
    }
    // Set from both sides, so the group exists whichever of the two runs first.
    ::setpgid(pid, pid);
    if (const std::optional<int> code = awaitExec(pid, report[0])) {
        closePipe();
        return failure(kStartFailed, *code);
    }
    m_pid = pid;
    rememberGroup(pid);
    // Room for a chatty child to go on writing while the reader gathers its output; the
    // system's default size stays when a larger one is not allowed.
    if (channels == Channels::MergedOutput)
        ::fcntl(m_readFd, F_SETPIPE_SZ, kPipeSize);
    // Turns readable when the child ends; without it, the end is looked for on a timer.
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return {};
}

void ChildProcess::readAvailable(const ChunkSink& sink, qsizetype chunkSize, qsizetype limit) {
    if (m_readFd < 0 || m_endOfOutput)
        return;
    // One read takes in what many chunks hold; handing it on cut into chunks gives the same
    // chunks, in the same order, as reading chunk by chunk, for a fraction of the calls.
    const qsizetype readSize = qMin<qsizetype>(kReadSize, qMax(chunkSize, limit));
    if (m_buffer.size() < readSize)
        m_buffer.resize(readSize);
    qsizetype taken = 0;
    while (taken < limit) {
        const size_t wanted = static_cast<size_t>(qMin(readSize, limit - taken));
        const ssize_t n = ::read(m_readFd, m_buffer.data(), wanted);
        if (n > 0) {
            taken += n;
            for (qsizetype at = 0; at < n; at += chunkSize)
                sink(QByteArray(m_buffer.constData() + at, qMin<qsizetype>(chunkSize, n - at)));
            continue;
        }
        if (n == 0)
            m_endOfOutput = true;
        else if (errno == EINTR)
            continue;
        return; // empty for now, ended, or a failed read: no chunk this time
    }
}

bool ChildProcess::send(const QByteArray& bytes) {
    qsizetype done = 0;
    while (m_readFd >= 0 && done < bytes.size()) {
        const ssize_t n = ::send(m_readFd, bytes.constData() + done,
                                 static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            // More than the socket holds: wait a moment for the child to read on.
            pollfd writable{m_readFd, POLLOUT, 0};
            if (::poll(&writable, 1, 1000) > 0)
                continue;
        }
        return false;
    }
    return done == bytes.size();
}

bool ChildProcess::reapWithin(int timeoutMs) {
    if (m_pidFd >= 0) {
        pollfd ended{m_pidFd, POLLIN, 0};
        while (::poll(&ended, 1, timeoutMs) < 0 && errno == EINTR) {
        }
    }
    return hasEnded();
}

bool ChildProcess::hasEnded() {
    if (m_pid <= 0 || m_reaped)
        return true;
    pid_t result;
    do {
        result = ::waitpid(m_pid, &m_status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    m_reaped = true;
    forgetGroup(m_pid);
    closePidFd();
    return true;
}

void ChildProcess::signalEveryGroup(int signal) {
    const std::lock_guard lock(g_groupsMutex);
    for (const pid_t group : g_groups)
        ::killpg(group, signal);
}

void ChildProcess::sendSignal(int signal) {
    // Safe while unreaped, as for killGroup.
    if (m_pid > 0 && !m_reaped)
        ::kill(-m_pid, signal);
}

void ChildProcess::killGroup() {
    // Safe while unreaped: the child's id stays reserved, and with it the group id.
    if (m_pid > 0 && !m_reaped) {
        ::kill(-m_pid, SIGKILL);
        m_killed = true;
    }
}

bool ChildProcess::exitedNormally() const {
    return m_reaped && !m_killed && WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0;
}

int ChildProcess::exitCode() const {
    return m_reaped && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

int ChildProcess::endSignal() const {
    return m_reaped && WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0;
}

QString ChildProcess::howItEnded() const {
    if (const int signal = endSignal())
        return QCoreApplication::translate("ChildProcess", "signal %1 (%2)")
            .arg(QString::number(signal), QString::fromLocal8Bit(::strsignal(signal)));
    return QCoreApplication::translate("ChildProcess", "exit status %1").arg(exitCode());
}

void ChildProcess::closePipe() {
    if (m_readFd >= 0) {
        ::close(m_readFd);
        m_readFd = -1;
    }
}

void ChildProcess::closePidFd() {
    if (m_pidFd >= 0) {
        ::close(m_pidFd);
        m_pidFd = -1;
    }
}
