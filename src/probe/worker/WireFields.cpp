/*
 * Carries a record as a line with name and byte count, then the raw value and a newline, with a
 * final line reading end. Values are read by count, so they may hold blanks and newlines.
 */
#include "WireFields.h"

#include <cstdlib>

namespace {

// Requests are small: a path and a few options.
constexpr size_t kMaxLine = 64;
constexpr unsigned long kMaxValue = 1 << 20;

bool readLine(std::FILE* in, std::string& line) {
    line.clear();
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (c == '\n')
            return true;
        if (line.size() >= kMaxLine)
            return false;
        line += static_cast<char>(c);
    }
    return false;
}

} // namespace

bool readRecord(std::FILE* in, WireRecord& record) {
    record.clear();
    std::string line;
    while (readLine(in, line)) {
        if (line == "end")
            return true;
        const size_t blank = line.find(' ');
        if (blank == std::string::npos || blank == 0)
            return false;
        char* end = nullptr;
        const unsigned long length = std::strtoul(line.c_str() + blank + 1, &end, 10);
        // Checked before the buffer is allocated, so a length above 1048576 costs no memory.
        if (*end != '\0' || length > kMaxValue)
            return false;
        std::string value(length, '\0');
        if (std::fread(value.data(), 1, length, in) != length || std::fgetc(in) != '\n')
            return false;
        record.emplace_back(line.substr(0, blank), std::move(value));
    }
    return false;
}

bool writeRecord(std::FILE* out, const WireRecord& record) {
    for (const auto& [name, value] : record) {
        std::fprintf(out, "%s %zu\n", name.c_str(), value.size());
        std::fwrite(value.data(), 1, value.size(), out);
        std::fputc('\n', out);
    }
    std::fputs("end\n", out);
    // Write errors stick to the stream, so one check after flushing covers the calls above.
    return std::fflush(out) == 0 && !std::ferror(out);
}

const std::string* fieldOf(const WireRecord& record, const std::string& name) {
    // For a repeated name, such as stream, the first field wins; the pointer refers into record
    // itself.
    for (const auto& field : record)
        if (field.first == name)
            return &field.second;
    return nullptr;
}
