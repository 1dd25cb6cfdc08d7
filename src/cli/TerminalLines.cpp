/*
 * Turns each line and its newline into one UTF-8 buffer, writes it and flushes the stream, the
 * same for both streams.
 */
#include "cli/TerminalLines.h"

#include <cstdio>

namespace TerminalLines {

namespace {

void put(const QString& line, std::FILE* stream) {
    const QByteArray bytes = (line + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void out(const QString& line) {
    put(line, stdout);
}

void err(const QString& line) {
    put(line, stderr);
}

} // namespace TerminalLines
