#include "Sandbox.h"
#include "Sanitizers.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Far above what the largest picture the worker decodes takes with its decoder's buffers, far
// below what a machine's memory holds.
constexpr rlim_t kLargestAddressSpace = rlim_t{3} * 1024 * 1024 * 1024;

// Every way to change the file system or run a file, as far as this kernel knows them.
bool restrictToReading() {
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return false;
    landlock_ruleset_attr attributes = {};
    attributes.handled_access_fs =
        LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
        LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
        LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
        LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2)
        attributes.handled_access_fs |= LANDLOCK_ACCESS_FS_REFER;
    // Headers older than the kernel still name the truncate right by its bit.
    constexpr std::uint64_t kTruncate = 1ULL << 14;
    if (abi >= 3)
        attributes.handled_access_fs |= kTruncate;
    // Not one rule: reading stays free, everything handled above is refused everywhere.
    const long ruleset = ::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0);
    if (ruleset < 0)
        return false;
    const bool done = ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(static_cast<int>(ruleset));
    return done;
}

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArchitecture = 0;
#endif

constexpr std::uint32_t kRefuse = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
// glibc then starts its threads with clone, whose flags the filter can see.
constexpr std::uint32_t kUnknown = SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA);

// Offsets of an argument's halves (both processors are little-endian).
constexpr std::uint32_t lowOf(int argument) {
    return static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * argument);
}
constexpr std::uint32_t highOf(int argument) {
    return lowOf(argument) + 4;
}

// A seccomp program of one block per call; each block returns on every path, so a block is
// skipped whole when the call's number is not its own and jumps never span more than a block.
class AllowList {
  public:
    AllowList() {
        load(offsetof(seccomp_data, arch));
        jump(BPF_JEQ, kArchitecture, 1, 0);
        result(SECCOMP_RET_KILL_PROCESS); // another processor's numbers mean other calls
        load(offsetof(seccomp_data, nr));
#if defined(__x86_64__)
        jump(BPF_JGE, 0x40000000u, 0, 1); // the x32 numbers
        result(kRefuse);
#endif
    }

    void allow(std::initializer_list<long> calls) {
        for (const long call : calls) {
            jump(BPF_JEQ, number(call), 0, 1);
            result(SECCOMP_RET_ALLOW);
        }
    }

    void answer(long call, std::uint32_t action) {
        jump(BPF_JEQ, number(call), 0, 1);
        result(action);
    }

    // Allowed while none of bits is set in the argument's low half.
    void allowWithout(long call, int argument, std::uint32_t bits) {
        jump(BPF_JEQ, number(call), 0, 4);
        load(lowOf(argument));
        jump(BPF_JSET, bits, 1, 0);
        result(SECCOMP_RET_ALLOW);
        result(kRefuse);
    }

    // Allowed while one of bits is set in the argument's low half.
    void allowWith(long call, int argument, std::uint32_t bits) {
        jump(BPF_JEQ, number(call), 0, 4);
        load(lowOf(argument));
        jump(BPF_JSET, bits, 0, 1);
        result(SECCOMP_RET_ALLOW);
        result(kRefuse);
    }

    // Allowed while the argument's low half (all the kernel reads of an int) is one of values.
    void allowIf(long call, int argument, std::initializer_list<std::uint32_t> values) {
        const auto count = static_cast<std::uint8_t>(values.size());
        jump(BPF_JEQ, number(call), 0, static_cast<std::uint8_t>(count + 3));
        load(lowOf(argument));
        std::uint8_t left = count;
        for (const std::uint32_t value : values) {
            --left;
            jump(BPF_JEQ, value, static_cast<std::uint8_t>(left + 1), 0);
        }
        result(kRefuse);
        result(SECCOMP_RET_ALLOW);
    }

    // Allowed while the whole 64-bit argument is zero (a null pointer).
    void allowIfNull(long call, int argument) {
        jump(BPF_JEQ, number(call), 0, 6);
        load(lowOf(argument));
        jump(BPF_JEQ, 0, 0, 3);
        load(highOf(argument));
        jump(BPF_JEQ, 0, 0, 1);
        result(SECCOMP_RET_ALLOW);
        result(kRefuse);
    }

    bool install() {
        result(kRefuse);
        sock_fprog program = {static_cast<unsigned short>(m_code.size()), m_code.data()};
        // Every thread of the process, including any a library started before this point.
        if (::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) ==
            0)
            return true;
        return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
    }

  private:
    static std::uint32_t number(long call) {
        return static_cast<std::uint32_t>(call);
    }
    void load(std::uint32_t offset) {
        m_code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset));
    }
    void jump(std::uint16_t test, std::uint32_t value, std::uint8_t yes, std::uint8_t no) {
        m_code.push_back(
            BPF_JUMP(static_cast<std::uint16_t>(BPF_JMP | test | BPF_K), value, yes, no));
    }
    void result(std::uint32_t action) {
        m_code.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    }

    std::vector<sock_filter> m_code;
};

bool allowOnlyWhatDecodingNeeds() {
    if (kArchitecture == 0)
        return false;
    AllowList filter;
    // Reading what is open, and the replies on the pipe.
    filter.allow({SYS_read, SYS_readv, SYS_pread64, SYS_preadv, SYS_preadv2, SYS_write, SYS_writev,
                  SYS_lseek, SYS_close, SYS_fstat, SYS_newfstatat, SYS_statx, SYS_getdents64,
                  SYS_readlinkat, SYS_faccessat, SYS_faccessat2, SYS_getcwd});
#if defined(__x86_64__)
    filter.allow({SYS_stat, SYS_lstat, SYS_readlink, SYS_access});
#endif
    // A descriptor's flags and copies; never an owner for its signals (F_SETOWN and F_SETSIG
    // would signal any process of the user), leases or locks.
    filter.allowIf(SYS_fcntl, 1, {F_GETFD, F_SETFD, F_GETFL, F_SETFL, F_DUPFD, F_DUPFD_CLOEXEC});
    // Opening for reading only: never creating, truncating or writing.
    constexpr std::uint32_t kWriting =
        O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND | (O_TMPFILE & ~O_DIRECTORY);
    filter.allowWithout(SYS_openat, 2, kWriting);
#if defined(__x86_64__)
    filter.allowWithout(SYS_open, 1, kWriting);
#endif
    // Memory.
    filter.allow({SYS_mmap, SYS_munmap, SYS_mprotect, SYS_mremap, SYS_brk, SYS_madvise});
    // Threads of its own (decoders may start some), never another process.
    filter.allowWith(SYS_clone, 0, CLONE_THREAD);
    filter.answer(SYS_clone3, kUnknown);
    filter.allow({SYS_futex, SYS_set_robust_list, SYS_rseq, SYS_sched_yield, SYS_sched_getaffinity,
                  SYS_getpid, SYS_gettid, SYS_getuid, SYS_geteuid, SYS_getgid, SYS_getegid,
                  SYS_exit, SYS_exit_group, SYS_restart_syscall});
    filter.allowIf(SYS_prctl, 0, {PR_SET_NAME, PR_GET_NAME});
    // Time, chance and the system's name.
    filter.allow({SYS_clock_gettime, SYS_clock_getres, SYS_clock_nanosleep, SYS_nanosleep,
                  SYS_gettimeofday, SYS_getrandom, SYS_uname, SYS_sysinfo});
    // Signals to itself only (abort), never to another process.
    filter.allow({SYS_rt_sigaction, SYS_rt_sigprocmask, SYS_rt_sigreturn, SYS_sigaltstack});
    const auto self = static_cast<std::uint32_t>(::getpid());
    filter.allowIf(SYS_kill, 0, {self});
    filter.allowIf(SYS_tgkill, 0, {self});
    // Limits may be read, never raised again.
    filter.allowIfNull(SYS_prlimit64, 2);
    filter.allow({SYS_getrlimit});
    // Asking whether a descriptor is a terminal; no other request (a terminal's input queue).
    filter.allowIf(SYS_ioctl, 1,
                   {static_cast<std::uint32_t>(TCGETS), static_cast<std::uint32_t>(TIOCGWINSZ)});
    return filter.install();
}

} // namespace

namespace Sandbox {

void closeInheritedDescriptors() {
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
    // A kernel older than close_range: each open one by name.
    std::vector<int> open;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(folder)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (*end == '\0' && end != entry->d_name && fd > 2 && fd != ::dirfd(folder))
                open.push_back(static_cast<int>(fd));
        }
        ::closedir(folder);
    } else {
        for (int fd = 3; fd < 1024; ++fd)
            open.push_back(fd);
    }
    for (const int fd : open)
        ::close(fd);
}

bool boundMemory() {
#if defined(QUORVANE_WITH_ASAN)
    return false;
#else
    const rlimit bound{kLargestAddressSpace, kLargestAddressSpace};
    return ::setrlimit(RLIMIT_AS, &bound) == 0;
#endif
}

std::string enter() {
    std::string parts;
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return parts; // neither of the others may be entered without it
    parts = "no_new_privs";
    if (restrictToReading())
        parts += " landlock";
    if (allowOnlyWhatDecodingNeeds())
        parts += " seccomp";
    return parts;
}

} // namespace Sandbox
