#pragma once

#include <optional>
#include <sys/types.h>

namespace ForkedChild {

// Runs in a new child between fork and exec, so async-signal-safe calls only. The child dies with
// the thread that started it (even when that thread's process is killed outright), leads a process
// group of its own (an abort ends all of it; the terminal's Ctrl+C reaches only the program) and
// has no inherited signal mask, every signal back at its default action. False when the parent is
// already gone, so the request came too late.
bool detachIntoOwnGroup(pid_t parent);

// In the parent: waits on reportFd, the read end of a close-on-exec pipe, until the child has
// become its program, then closes it. When the child reported its exec's error there instead, the
// child is reaped and that error returned.
std::optional<int> awaitExec(pid_t pid, int reportFd);

} // namespace ForkedChild
