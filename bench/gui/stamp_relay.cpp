// Stands in for `encode` during the window benchmark: runs the real encoder, passes its output
// on unchanged the moment it arrives, and notes when each output line was complete, so the
// benchmark can tell how long a status line took to reach the progress bar.
//
// Environment: QUORVANE_BENCH_ENCODER  the real encoder (path)
//              QUORVANE_BENCH_STAMPS   file that receives "<monotonic ns>\t<line>" per line
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* encoder = std::getenv("QUORVANE_BENCH_ENCODER");
    const char* stampPath = std::getenv("QUORVANE_BENCH_STAMPS");
    if (!encoder || !stampPath) {
        std::fprintf(stderr, "stamp_relay: QUORVANE_BENCH_ENCODER and QUORVANE_BENCH_STAMPS\n");
        return 2;
    }
    FILE* stamps = std::fopen(stampPath, "a");
    int fds[2];
    if (!stamps || pipe(fds) != 0)
        return 2;

    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args(argv, argv + argc);
        args[0] = const_cast<char*>(encoder);
        args.push_back(nullptr);
        execv(encoder, args.data());
        _exit(127);
    }
    close(fds[1]);

    std::string line;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        writeAll(STDOUT_FILENO, buffer, static_cast<size_t>(n));
        const long long at = monotonicNs();
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\r' || c == '\n') {
                if (!line.empty())
                    std::fprintf(stamps, "%lld\t%s\n", at, line.c_str());
                line.clear();
            } else {
                line.push_back(c);
            }
        }
    }
    std::fclose(stamps);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
