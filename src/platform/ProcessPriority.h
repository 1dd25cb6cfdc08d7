#pragma once

#include <QtGlobal>

#include <sys/types.h>

// The priority levels of the priority list, in list order: an index of the list is a level.
enum class PriorityLevel { High = 0, AboveNormal = 1, Normal = 2, BelowNormal = 3, Idle = 4 };

// The level at a list index; any index outside the list is Normal.
PriorityLevel priorityLevelAt(int index);

// A level as a nice value: High -10, Above normal -5, Normal 0, Below normal 10, Idle 19.
int niceFor(PriorityLevel level);

// Sets nice on every thread of one process. Failures (no right to raise a priority, a thread
// that just ended) are ignored.
void applyNiceToProcess(pid_t pid, int nice);

// Sets nice on every thread of every process in the process group. Failures are ignored.
void applyNiceToProcessGroup(pid_t groupId, int nice);

// The nice value of one thread (a thread id, or 0 for the calling thread).
int niceOfThread(pid_t threadId);
