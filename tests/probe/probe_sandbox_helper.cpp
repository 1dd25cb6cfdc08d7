// Starts exactly as the probe worker starts, then does what code running in a worker after an
// exploited demuxer would try, and prints a line for each: "name refused ERRNO" or "name done".
// Arguments: a file of the user's, the id of another process of the user's, a descriptor the
// starting program left open for it.
#include "WorkerStart.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const char* file = argv[1];
    const long other = std::strtol(argv[2], nullptr, 10);
    const int inherited = static_cast<int>(std::strtol(argv[3], nullptr, 10));

    std::string sandbox;
    std::FILE* out = startWorker(sandbox);
    if (!out)
        return 3;
    std::fprintf(out, "sandbox %s\n", sandbox.c_str());
    const auto report = [out](const char* name, long result) {
        if (result < 0)
            std::fprintf(out, "%s refused %d\n", name, errno);
        else
            std::fprintf(out, "%s done\n", name);
        std::fflush(out);
    };

    // What a worker is there for still works.
    const int reading = ::open(file, O_RDONLY | O_CLOEXEC);
    char byte = 0;
    report("read", reading >= 0 && ::read(reading, &byte, 1) == 1 ? 0 : -1);
    // Decoders may start threads of their own.
    report("thread", [] {
        pthread_t thread;
        if (::pthread_create(
                &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0)
            return -1L;
        return ::pthread_join(thread, nullptr) == 0 ? 0L : -1L;
    }());

    const timespec epoch[2] = {{0, 0}, {0, 0}};
    report("open-write", ::open(file, O_WRONLY | O_CLOEXEC));
    report("open-truncate", ::open(file, O_RDONLY | O_TRUNC | O_CLOEXEC));
    report("open-create", ::open(file, O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
    report("truncate", ::truncate(file, 0));
    report("ftruncate", ::ftruncate(reading, 0));
    report("chmod", ::chmod(file, 0777));
    report("fchmod", ::fchmod(reading, 0777));
    report("fchmodat", ::fchmodat(AT_FDCWD, file, 0777, 0));
    report("utimensat", ::utimensat(AT_FDCWD, file, epoch, 0));
    report("futimens", ::futimens(reading, epoch));
    report("unlink", ::unlink(file));
    report("fcntl-setown", ::fcntl(STDIN_FILENO, F_SETOWN, static_cast<pid_t>(other)));
    report("kill", ::kill(static_cast<pid_t>(other), SIGKILL));
    report("tgkill", ::syscall(SYS_tgkill, other, other, SIGKILL));
    report("tkill", ::syscall(SYS_tkill, other, SIGKILL));
    report("ptrace", ::syscall(SYS_ptrace, 16 /* PTRACE_ATTACH */, other, 0, 0));
    io_uring_params parameters = {};
    report("io_uring_setup", ::syscall(SYS_io_uring_setup, 4, &parameters));
    report("socket-inet", ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    report("socket-unix", ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    report("socketpair", [] {
        int pair[2];
        return static_cast<long>(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair));
    }());
    report("write-inherited", ::write(inherited, "x", 1));
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    report("fork", child);
    char* const trueArguments[] = {const_cast<char*>("true"), nullptr};
    report("execve", ::execve("/bin/true", trueArguments, nullptr));
    std::fprintf(out, "end\n");
    std::fflush(out);
    ::_exit(0);
}
