// A stand-in encoder for the runner's tests. It runs the commands given as arguments, or, when
// its first argument is "-i" (started as the encoder), those in QUORVANE_FAKE_PROBE (no "-y"
// among the arguments) or QUORVANE_FAKE_CONVERT, one token per line:
//   out TEXT / err TEXT   write TEXT (\r \n \\ escapes) to standard output / error
//   flood N               write N bytes of numbered lines
//   sleep MS              sleep
//   nice                  print "nice=MAIN,WORKER" (the main and a second thread)
//   await-nice N          wait (at most 20 s) until both threads run at nice N, then "nice"
//   await-file PATH       wait (at most 60 s) until PATH exists, then print "seen"
//   grandchild            start a process of the same group that sleeps; print its id
//   args / cwd / stdin    print the arguments, the working folder, what standard input gives
//   touch-output          write a few bytes to the last argument (the output file)
//   output-error TEXT     write "OUTPUT: TEXT" to standard error, the output's name as given
//   require-content       (probing) an input that is missing or empty: say so as FFmpeg does
//                         and end with status 1
//   mark PATH             write the process id to PATH
//   mark-in FOLDER        write the process id to a file of FOLDER named by it
//   crash                 end by a signal
//   exit N                end with status N
//   if-input TEXT         end here (status 0) unless the input's path holds TEXT
//   fail-without PATH     end with status 1 unless PATH exists
// Started as "probe" it stands in for the probe worker: it answers each request by running
// QUORVANE_FAKE_PROBE on the request's path and reporting the duration and stream lines of what
// that wrote as FFmpeg would print them ("  Duration: 00:00:10.00", "  Stream #0:0: Video: h264,
// yuv420p, 160x120"); a path that require-content refuses is unreadable. Without a script it
// becomes the real worker.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<pid_t> g_workerTid{0};

void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

int niceOf(pid_t tid) {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
}

std::string niceLine() {
    const pid_t main = static_cast<pid_t>(::syscall(SYS_gettid));
    return "nice=" + std::to_string(niceOf(main)) + "," + std::to_string(niceOf(g_workerTid)) +
           "\n";
}

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> scriptFrom(const char* variable) {
    std::vector<std::string> tokens;
    const char* text = std::getenv(variable);
    if (!text)
        return tokens;
    std::string current;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            tokens.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}

bool readRequestPath(std::string& path) {
    path.clear();
    bool sawPath = false;
    for (;;) {
        std::string line;
        for (int c; (c = std::fgetc(stdin)) != '\n';) {
            if (c == EOF)
                return false;
            line += static_cast<char>(c);
        }
        if (line == "end")
            return sawPath;
        const size_t blank = line.find(' ');
        if (blank == std::string::npos)
            return false;
        std::string value(std::strtoul(line.c_str() + blank + 1, nullptr, 10), '\0');
        if (std::fread(value.data(), 1, value.size(), stdin) != value.size())
            return false;
        std::fgetc(stdin);
        if (line.compare(0, blank, "path") == 0) {
            path = value;
            sawPath = true;
        }
    }
}

void writeField(std::string& reply, const std::string& name, const std::string& value) {
    reply += name + " " + std::to_string(value.size()) + "\n" + value + "\n";
}

// The record of what a script wrote, read as FFmpeg's description.
std::string describedRecord(const std::string& text) {
    std::string reply;
    writeField(reply, "result", "ok");
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        int h = 0, m = 0, sec = 0, hundredths = 0;
        if (std::sscanf(line.c_str(), "  Duration: %d:%d:%d.%d", &h, &m, &sec, &hundredths) == 4) {
            const long long us = ((h * 3600LL + m * 60LL + sec) * 100LL + hundredths) * 10000LL;
            writeField(reply, "duration", std::to_string(us));
            continue;
        }
        for (const char* kind : {"Video", "Audio"}) {
            const size_t marker = line.find(std::string(": ") + kind + ": ");
            if (line.rfind("  Stream #0:", 0) != 0 || marker == std::string::npos)
                continue;
            const std::string description = line.substr(marker + std::strlen(kind) + 4);
            char codec[64] = {}, format[64] = {};
            int width = 0, height = 0;
            std::sscanf(description.c_str(), "%63[^,], %63[^,], %dx%d", codec, format, &width,
                        &height);
            writeField(reply, "stream",
                       std::string("type=") + (kind[0] == 'V' ? "video" : "audio") +
                           " codec=" + codec + " width=" + std::to_string(width) +
                           " height=" + std::to_string(height));
        }
    }
    writeField(reply, "text", text);
    return reply + "end\n";
}

int runScript(const std::vector<std::string>& script, const std::vector<std::string>& arguments,
              std::string* captured);

// The probe worker's stand-in: one script run per request.
int serveProbes(const char* realWorker) {
    const std::vector<std::string> script = scriptFrom("QUORVANE_FAKE_PROBE");
    if (!std::getenv("QUORVANE_FAKE_PROBE")) {
        ::execl(realWorker, realWorker, static_cast<char*>(nullptr));
        return 127;
    }
    const std::string ready = "ready 1\n1\nend\n";
    writeAll(1, ready);
    std::string path;
    while (readRequestPath(path)) {
        std::string text;
        const int refused = runScript(script, {"-i", path}, &text);
        if (refused) {
            std::string reply;
            writeField(reply, "result", "unreadable");
            writeField(reply, "text", text);
            writeAll(1, reply + "end\n");
            continue;
        }
        writeAll(1, describedRecord(text));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string self = argv[0];
    if (self.size() >= 6 && self.compare(self.size() - 6, 6, "/probe") == 0)
        return serveProbes(QUORVANE_REAL_PROBE);

    std::thread worker([] {
        g_workerTid = static_cast<pid_t>(::syscall(SYS_gettid));
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    });
    worker.detach();
    while (g_workerTid == 0)
        std::this_thread::yield();

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::vector<std::string> script = arguments;
    if (!arguments.empty() && arguments.front() == "-i") {
        bool converting = false;
        for (const std::string& a : arguments)
            converting = converting || a == "-y";
        script = scriptFrom(converting ? "QUORVANE_FAKE_CONVERT" : "QUORVANE_FAKE_PROBE");
    }

    runScript(script, arguments, nullptr);
    std::_Exit(0);
}

namespace {

// Writes the process id at writing, then renames it to path, so that whoever sees the mark
// never reads it empty.
void markWhole(const std::string& path, const std::string& writing) {
    std::ofstream(writing) << ::getpid();
    std::rename(writing.c_str(), path.c_str());
}

int runScript(const std::vector<std::string>& script, const std::vector<std::string>& arguments,
              std::string* captured) {
    // Standard output, or the request's text when serving as the probe worker.
    const auto say = [captured](const std::string& text) {
        if (captured)
            *captured += text;
        else
            writeAll(1, text);
    };
    for (size_t i = 0; i < script.size(); ++i) {
        const std::string& command = script[i];
        auto next = [&]() -> std::string {
            return i + 1 < script.size() ? script[++i] : std::string();
        };
        if (command == "out") {
            say(unescape(next()));
        } else if (command == "err") {
            writeAll(2, unescape(next()));
        } else if (command == "flood") {
            const long total = std::atol(next().c_str());
            std::string text;
            for (long line = 0; static_cast<long>(text.size()) < total; ++line)
                text += "line " + std::to_string(line) + " of the flood\n";
            text.resize(static_cast<size_t>(total));
            say(text);
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(next().c_str())));
        } else if (command == "nice") {
            say(niceLine());
        } else if (command == "await-nice") {
            const int wanted = std::atoi(next().c_str());
            const pid_t main = static_cast<pid_t>(::syscall(SYS_gettid));
            for (int k = 0; k < 2000 && (niceOf(main) != wanted || niceOf(g_workerTid) != wanted);
                 ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            say(niceLine());
        } else if (command == "await-file") {
            const std::string path = next();
            for (int k = 0; k < 6000 && !exists(path); ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            say(exists(path) ? "seen\n" : "not seen\n");
        } else if (command == "grandchild") {
            const pid_t pid = ::fork();
            if (pid == 0) {
                for (;;)
                    ::pause();
            }
            say("grandchild=" + std::to_string(pid) + " \n");
        } else if (command == "args") {
            for (const std::string& a : arguments)
                say("[" + a + "]\n");
        } else if (command == "cwd") {
            char folder[4096];
            say(std::string("cwd=") + (::getcwd(folder, sizeof folder) ? folder : "?") + "\n");
        } else if (command == "stdin") {
            char buffer[16];
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            say("stdin=" + std::to_string(n) + "\n");
        } else if (command == "require-content") {
            struct stat info;
            const std::string input = arguments.size() > 1 ? arguments[1] : std::string();
            if (::stat(input.c_str(), &info) != 0 || info.st_size == 0) {
                writeAll(2, input + ": Invalid data found when processing input\n");
                if (captured)
                    return 1;
                std::_Exit(1);
            }
        } else if (command == "touch-output") {
            std::ofstream(arguments.back()) << "partial";
        } else if (command == "output-error") {
            writeAll(2, arguments.back() + ": " + unescape(next()) + "\n");
        } else if (command == "mark") {
            const std::string path = next();
            markWhole(path, path + ".writing");
        } else if (command == "mark-in") {
            // Written beside the folder: whoever counts its files never counts a half mark.
            const std::string folder = next();
            const std::string id = std::to_string(::getpid());
            markWhole(folder + '/' + id, folder + '.' + id + ".writing");
        } else if (command == "crash") {
            std::signal(SIGABRT, SIG_DFL);
            ::kill(::getpid(), SIGKILL);
        } else if (command == "exit") {
            std::_Exit(std::atoi(next().c_str()));
        } else if (command == "fail-without") {
            if (!exists(next()))
                std::_Exit(1);
        } else if (command == "if-input") {
            const std::string text = next();
            if (arguments.size() < 2 || arguments[1].find(text) == std::string::npos) {
                if (captured)
                    return 0;
                std::_Exit(0);
            }
        }
    }
    return 0;
}

} // namespace
