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

int niceForPriorityClass(qint32 priorityClass) {
    switch (priorityClass) {
    case 0x80: // High
        return -10;
    case 0x8000: // Above normal
        return -5;
    case 0x4000: // Below normal
        return 10;
    case 0x40: // Idle
        return 19;
    default: // Normal and anything unknown
        return 0;
    }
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
