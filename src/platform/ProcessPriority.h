#pragma once

#include <QList>
#include <QtGlobal>

#include <sys/types.h>

// The priority levels of the priority list, in list order: an index of the list is a level.
enum class PriorityLevel { High = 0, AboveNormal = 1, Normal = 2, BelowNormal = 3, Idle = 4 };

// The level at a list index; any index outside the list is Normal.
PriorityLevel priorityLevelAt(int index);

// A level as a nice value: High -10, Above normal -5, Normal 0, Below normal 10, Idle 19.
int niceFor(PriorityLevel level);
// The level whose nice value lies nearest to nice (the higher priority on a tie).
PriorityLevel levelOfNice(int nice);
// A level as a CPU weight of a control group, in the ratios of the kernel's own nice weights
// (about 10x, 3x, 1x, 1/10 and 1/100 of the normal 100).
quint64 cpuWeightFor(PriorityLevel level);

// Sets nice on every thread of one process. Returns 0, or the errno of the first thread that
// refused (EACCES or EPERM: no right to raise a priority). Threads that end meanwhile are no
// refusal.
int applyNiceToProcess(pid_t pid, int nice);
// Sets nice on one thread (a thread id; 0 for the calling thread); returns as above.
int applyNiceToThread(pid_t threadId, int nice);
// Sets nice on every thread of every process in the process group; returns as above.
int applyNiceToProcessGroup(pid_t groupId, int nice);

// The processes of a process group.
QList<pid_t> processGroupMembers(pid_t groupId);

// The nice value of one thread or process (a thread id, or 0 for the calling thread).
int niceOfThread(pid_t threadId);
