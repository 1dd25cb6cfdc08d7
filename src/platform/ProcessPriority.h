#pragma once

#include <QtGlobal>

#include <sys/types.h>

// The priority classes of the priority list, as nice values: High -10, Above normal -5,
// Normal 0, Below normal 10, Idle 19. Any other class value is treated as Normal.
int niceForPriorityClass(qint32 priorityClass);

// Sets nice on every thread of one process. Failures (no right to raise a priority, a thread
// that just ended) are ignored.
void applyNiceToProcess(pid_t pid, int nice);

// Sets nice on every thread of every process in the process group. Failures are ignored.
void applyNiceToProcessGroup(pid_t groupId, int nice);

// The nice value of one thread (a thread id, or 0 for the calling thread).
int niceOfThread(pid_t threadId);
