#pragma once

#include <string>

// Narrows what this process may do to what demuxing and decoding local files needs. Each part
// that the kernel refuses is left out.
namespace Sandbox {

// Closes every descriptor above standard error: whatever the starting program let slip through
// (a log file, a socket) is never reachable from a demuxer.
void closeInheritedDescriptors();

// Bounds the address space, so that a file that slips past the picture bound still cannot take
// the machine's memory: allocations past it fail. Not in a build with AddressSanitizer, whose
// shadow memory alone exceeds any such bound (there its own RSS limit applies). False when not
// in force.
bool boundMemory();

// No new privileges; no writing, truncating, removing or running anything (Landlock, where the
// kernel has it); and only the system calls on the list of what a demuxer and a decoder need (a
// seccomp filter, on the processors it knows): sockets, io_uring, signals to other processes,
// changing a file's mode or times, opening for writing and the rest are refused with EPERM.
// Returns the names of the parts in force, blank-separated.
std::string enter();

} // namespace Sandbox
