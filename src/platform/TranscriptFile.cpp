#include "platform/TranscriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

namespace {

// A process that exists, though perhaps of another user (then the signal is refused).
bool processExists(qint64 pid) {
    if (pid <= 0 || pid != static_cast<pid_t>(pid))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

TranscriptFile::TranscriptFile(const QString& folder, const QString& kind) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    // A temporary folder removed while the program runs is made again.
    if (!QFileInfo(base).exists())
        QDir().mkpath(base);
    m_file.setFileTemplate(base + kind + u'-' +
                           QString::number(QCoreApplication::applicationPid()) +
                           QStringLiteral("-XXXXXX.txt"));
    // Made exclusively: an existing file or link of that name is never taken over.
    m_created = m_file.open();
    m_file.close();
}

void clearStaleTranscripts(const QString& folder) {
    static const QRegularExpression name(
        QStringLiteral(R"(^[a-z]+-(\d{1,10})-[A-Za-z0-9]{6}\.txt$)"));
    const qint64 own = QCoreApplication::applicationPid();
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == own || !processExists(pid))
            QFile::remove(dir.filePath(entry));
    }
}
