#pragma once

#include <sys/types.h>

namespace forkedChild {

// Runs in a new child between fork and exec, so async-signal-safe calls only. The child dies with
// the thread that started it (even when that thread's process is killed outright), leads a process
// group of its own (an abort ends all of it; the terminal's Ctrl+C reaches only the program) and
// has no inherited signal mask, every signal back at its default action. False when the parent is
// already gone, so the request came too late.
bool detachIntoOwnGroup(pid_t parent);

} // namespace forkedChild
