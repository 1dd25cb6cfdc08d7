#pragma once

#include <QString>

// Whole lines to the terminal, as UTF-8, each flushed at once so that they keep their order
// with what child processes write to the same streams.
namespace TerminalLines {

void out(const QString& line); // to standard output
void err(const QString& line); // to standard error

} // namespace TerminalLines
