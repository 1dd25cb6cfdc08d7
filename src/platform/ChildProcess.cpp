#include "platform/ChildProcess.h"

#include "base/NumberedError.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

[[noreturn]] void raise(int number, const char* text, int code) {
    throw NumberedError(number, QString::fromLatin1(text) + QString::number(code));
}

// posix_spawn's attribute and file-action objects, released on every path.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

} // namespace

ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_reaped) {
        killGroup();
        while (::waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
        }
        m_reaped = true;
    }
    closePipe();
    closePidFd();
}

void ChildProcess::start(const QString& program, const QStringList& arguments,
                         const QString& workingFolder) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        raise(errorNumber::kPipeCreate, "Could not create pipe LastError ", errno);
    m_readFd = fds[0];
    const int writeFd = fds[1];
    const int flags = ::fcntl(m_readFd, F_GETFL);
    if (flags < 0 || ::fcntl(m_readFd, F_SETFL, flags | O_NONBLOCK) != 0) {
        const int code = errno;
        ::close(writeFd);
        closePipe();
        raise(errorNumber::kPipeState, "Could not set pipe state LastError ", code);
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

    SpawnSetup setup;
    sigset_t noSignals;
    sigset_t allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    // Own process group (so an abort can end all of it and the terminal's Ctrl+C reaches only
    // us), no inherited signal mask, and every signal back at its default action.
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                    POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setsigmask(&setup.attributes, &noSignals);
    posix_spawnattr_setsigdefault(&setup.attributes, &allSignals);
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, writeFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, writeFd, STDERR_FILENO);
    if (!folderBytes.isEmpty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, folderBytes.constData());

    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, programBytes.constData(), &setup.actions,
                                     &setup.attributes, argv.data(), environ);
    // Only the child writes into the pipe: end of output is seen once the group is gone.
    ::close(writeFd);
    if (result != 0) {
        closePipe();
        raise(errorNumber::kProcessStart, "Could not create piped process. System error code ",
              result);
    }
    m_pid = pid;
    // Wakes a wait when the child ends; without it, waits simply run to their time-out.
    m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

void ChildProcess::readAvailable(const ChunkSink& sink, qsizetype chunkSize, qsizetype limit) {
    if (m_readFd < 0 || m_endOfOutput)
        return;
    QByteArray buffer(chunkSize, Qt::Uninitialized);
    qsizetype taken = 0;
    while (taken < limit) {
        const ssize_t n = ::read(m_readFd, buffer.data(), static_cast<size_t>(chunkSize));
        if (n > 0) {
            taken += n;
            sink(QByteArray(buffer.constData(), n));
            continue;
        }
        if (n == 0)
            m_endOfOutput = true;
        else if (errno == EINTR)
            continue;
        return; // empty for now, ended, or a failed read: no chunk this time
    }
}

void ChildProcess::waitForActivity(int timeoutMs) {
    pollfd fds[2];
    nfds_t count = 0;
    if (m_readFd >= 0 && !m_endOfOutput)
        fds[count++] = {m_readFd, POLLIN, 0};
    if (m_pidFd >= 0 && !m_reaped)
        fds[count++] = {m_pidFd, POLLIN, 0};
    ::poll(fds, count, timeoutMs < 0 ? 0 : timeoutMs);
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
    closePidFd();
    return true;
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
