#include "LogCapture.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstring>
#include <mutex>

namespace LogCapture {

namespace {

// What the default callback compares to tell a repeat (it keeps that much of a line).
constexpr size_t kCompared = 1023;

std::mutex g_mutex;
std::string g_text;
std::string g_previous;
int g_repeats = 0;
int g_printPrefix = 1;
bool g_missingParameters = false;

// As FFmpeg's own callback prints them: control characters other than \b..\r become "?".
void sanitize(std::string& text) {
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x08 || (u > 0x0d && u < 0x20))
            c = '?';
    }
}

void callback(void* object, int level, const char* format, va_list arguments) {
    if (level >= 0)
        level &= 0xff;
    if (level > av_log_get_level())
        return;
    const std::lock_guard<std::mutex> lock(g_mutex);
    // The message's wording, never its arguments: a tag or a file name cannot fake it.
    if (std::strncmp(format, "Could not find codec parameters", 31) == 0)
        g_missingParameters = true;

    std::string line(1024, '\0');
    const int startsLine = g_printPrefix;
    va_list copy;
    va_copy(copy, arguments);
    int length = av_log_format_line2(object, level, format, copy, line.data(),
                                     static_cast<int>(line.size()), &g_printPrefix);
    va_end(copy);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) >= line.size()) {
        // Longer than the first try: formatted again whole, from the same start of line.
        line.assign(static_cast<size_t>(length) + 1, '\0');
        int prefix = startsLine;
        va_copy(copy, arguments);
        length = av_log_format_line2(object, level, format, copy, line.data(),
                                     static_cast<int>(line.size()), &prefix);
        va_end(copy);
        if (length < 0)
            return;
    }
    line.resize(static_cast<size_t>(length));

    const std::string compared = line.substr(0, kCompared);
    if (g_printPrefix && !line.empty() && compared == g_previous && line.back() != '\r') {
        ++g_repeats;
        return;
    }
    if (g_repeats > 0) {
        g_text += "    Last message repeated " + std::to_string(g_repeats) + " times\n";
        g_repeats = 0;
    }
    g_previous = compared;
    sanitize(line);
    g_text += line;
}

} // namespace

void install() {
    av_log_set_flags(AV_LOG_SKIP_REPEATED);
    av_log_set_callback(callback);
}

void begin() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_text.clear();
    g_previous.clear();
    g_repeats = 0;
    g_printPrefix = 1;
    g_missingParameters = false;
}

std::string take() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_repeats > 0) {
        g_text += "    Last message repeated " + std::to_string(g_repeats) + " times\n";
        g_repeats = 0;
    }
    return std::move(g_text);
}

bool sawMissingParameters() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_missingParameters;
}

} // namespace LogCapture
