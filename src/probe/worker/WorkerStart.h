#pragma once

#include <cstdio>
#include <string>

// Everything a worker does before its first request, in this order: it dies with the program
// that asked, keeps no descriptor but its pipe (standard input and output) and standard error,
// moves its replies to a descriptor of their own (whatever a library prints lands on standard
// error and cannot break a record), takes FFmpeg's log, bounds its memory and enters the sandbox.
// Returns the stream for replies, or nullptr when the worker cannot go on; sandbox receives the
// names of the bounds in force, blank-separated.
std::FILE* startWorker(std::string& sandbox);
