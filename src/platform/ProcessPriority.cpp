/*
 * Turns priority levels into nice values and CPU weights, and applies nice values to running
 * threads. Linux keeps a nice value for each thread, so a process group is followed through /proc
 * to its processes and from there to their threads. A refusal does not stop the walk: the
 * remaining threads are still tried, and the first errno is returned, or 0 when there was none.
 */
#include "platform/ProcessPriority.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// The process group field of /proc/<pid>/stat; -1 when it cannot be read. The command name
// in parentheses may hold blanks and parentheses, so the fields are counted after the last ')'.
pid_t processGroupOf(const QString& pidText) {
    QFile stat(QStringLiteral("/proc/") + pidText + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Of "42 (a) b) S 1 40 ..." the part after this is "S 1 40 ...", so the group is 40.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    // After ")": state, ppid, pgrp.
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    if (fields.size() < 3)
        return -1;
    bool ok = false;
    const int group = fields.at(2).toInt(&ok);
    return ok ? group : -1;
}

// 0, or the errno of a refusal; a thread that has ended is no refusal.
int setNice(pid_t id, int nice) {
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice) == 0 || errno == ESRCH)
        return 0;
    return errno;
}

} // namespace

int applyNiceToThread(pid_t threadId, int nice) {
    return setNice(threadId, nice);
}

// An index outside High to Idle becomes Normal. The range test needs these two to stay the first
// and last levels.
PriorityLevel priorityLevelAt(int index) {
    if (index < static_cast<int>(PriorityLevel::High) ||
        index > static_cast<int>(PriorityLevel::Idle))
        return PriorityLevel::Normal;
    return static_cast<PriorityLevel>(index);
}

int niceFor(PriorityLevel level) {
    switch (level) {
    case PriorityLevel::High:
        return -10;
    case PriorityLevel::AboveNormal:
        return -5;
    case PriorityLevel::Normal:
        return 0;
    case PriorityLevel::BelowNormal:
        return 10;
    case PriorityLevel::Idle:
        return 19;
    }
    return 0;
}

// Picks the level whose nice value is nearest. The strict comparison leaves a tie with the earlier
// level: 5 is as far from Normal (0) as from BelowNormal (10) and gives Normal.
PriorityLevel levelOfNice(int nice) {
    PriorityLevel best = PriorityLevel::High;
    for (int index = 1; index <= static_cast<int>(PriorityLevel::Idle); ++index) {
        const PriorityLevel level = static_cast<PriorityLevel>(index);
        if (std::abs(niceFor(level) - nice) < std::abs(niceFor(best) - nice))
            best = level;
    }
    return best;
}

// On systemd's CPUWeight scale, where 100 is the default. Weights count relative to each other:
// 1000 gets about ten times the share of 100 when both want the CPU.
quint64 cpuWeightFor(PriorityLevel level) {
    switch (level) {
    case PriorityLevel::High:
        return 1000;
    case PriorityLevel::AboveNormal:
        return 300;
    case PriorityLevel::Normal:
        return 100;
    case PriorityLevel::BelowNormal:
        return 10;
    case PriorityLevel::Idle:
        return 1;
    }
    return 100;
}

int applyNiceToProcess(pid_t pid, int nice) {
    const QString taskFolder = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(taskFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Nothing listed, as when the process has ended: its own id is tried, and setNice turns "no
    // such process" into 0.
    if (threads.isEmpty())
        return setNice(pid, nice);
    int refused = 0;
    for (const QString& thread : threads) {
        bool ok = false;
        const int tid = thread.toInt(&ok);
        if (!ok)
            continue;
        const int error = setNice(tid, nice);
        if (error && !refused)
            refused = error;
    }
    return refused;
}

QList<pid_t> processGroupMembers(pid_t groupId) {
    QList<pid_t> members;
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        // Entries of /proc that are not numbers are no processes. One that ended since the listing
        // reads as group -1.
        if (ok && processGroupOf(entry) == groupId)
            members.append(pid);
    }
    return members;
}

int applyNiceToProcessGroup(pid_t groupId, int nice) {
    int refused = 0;
    for (const pid_t pid : processGroupMembers(groupId)) {
        const int error = applyNiceToProcess(pid, nice);
        if (error && !refused)
            refused = error;
    }
    return refused;
}

int niceOfThread(pid_t threadId) {
    // -1 is also a valid nice value, so errno is cleared first; if it is still 0 afterwards, the
    // result is real.
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(threadId));
}
