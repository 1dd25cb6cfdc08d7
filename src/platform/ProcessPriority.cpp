#include "platform/ProcessPriority.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/resource.h>

namespace {

// The process group field of /proc/<pid>/stat; -1 when it cannot be read. The command name
// in parentheses may hold blanks and parentheses, so the fields are counted after the last ')'.
pid_t processGroupOf(const QString& pidText) {
    QFile stat(QStringLiteral("/proc/") + pidText + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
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

} // namespace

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

void applyNiceToProcess(pid_t pid, int nice) {
    const QString taskFolder = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(taskFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty()) {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice);
        return;
    }
    for (const QString& thread : threads) {
        bool ok = false;
        const int tid = thread.toInt(&ok);
        if (ok)
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
    }
}

void applyNiceToProcessGroup(pid_t groupId, int nice) {
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (ok && processGroupOf(entry) == groupId)
            applyNiceToProcess(pid, nice);
    }
}

int niceOfThread(pid_t threadId) {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(threadId));
}
