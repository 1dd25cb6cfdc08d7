#pragma once

#include <string>

// Narrows what this process may do to reading files: no new privileges, no writing or running
// anything (Landlock, where the kernel has it), no sockets and no programs (a seccomp filter,
// on the processors it knows). Each part that the kernel refuses is left out. Returns the names
// of the parts in force, blank-separated.
std::string enterSandbox();
