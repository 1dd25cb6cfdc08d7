/*
 * Writes time-stamped records to the log in the output folder and deletes that log on request.
 * LogFile gathers records in memory and keeps the file open between them; write puts them out at
 * once, while writeSoon leaves that to the event loop or to a size limit. Files are opened through
 * openLog, which refuses whatever is not a regular file of its own. A failed write drops the
 * gathered records and closes the file, so the next record opens it again.
 */
#include "conversion/modLog.h"

#include "base/NumberedError.h"
#include "base/modUtil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace modLog {

namespace {

// Bytes gathered by writeSoon at which it writes at once instead of waiting for the event loop.
constexpr qsizetype kGatherLimit = 64 * 1024;

[[noreturn]] void refuse(const QString& reason) {
    throw NumberedError(
        errorNumber::kFileAccess,
        QCoreApplication::translate("modLog", "Path/File access error: %1").arg(reason));
}

} // namespace

QString logPath(const QString& outputFolderText) {
    return outputFolderText + QStringLiteral("/log.txt");
}

QString timeStamp(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + u' ' + locale.toString(time, QLocale::LongFormat);
}

std::unique_ptr<QFile> openLog(const QString& outputFolderText, const BatchInputs& inputs) {
    const QString path = logPath(outputFolderText);
    // No following a link; no waiting on a pipe that nobody reads.
    const int fd = ::open(
        QFile::encodeName(path).constData(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Kept at once, because the calls that build the message may change errno.
        const int code = errno;
        refuse(code == ELOOP
                   ? QCoreApplication::translate("modLog", "%1 is a symbolic link").arg(path)
                   : QString::fromLocal8Bit(std::strerror(code)));
    }
    // The checks look at the opened descriptor, so they hold for the very file that would be
    // written. Comparing device and inode also finds an input that has the log as a second hard
    // link. Opening did not truncate, so a refused file keeps its content.
    struct stat info {};
    QString problem;
    if (::fstat(fd, &info) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        problem = QCoreApplication::translate("modLog", "%1 is not a plain file").arg(path);
    else if (inputs.contains(FileIdentity{info.st_dev, info.st_ino}) || inputs.contains(path))
        problem = QCoreApplication::translate("modLog", "%1 is one of the files being converted")
                      .arg(path);
    if (!problem.isEmpty()) {
        ::close(fd);
        refuse(problem);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From a successful open on, the QFile owns the descriptor and closes it; until then each
    // failure has to close it by hand.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(file->errorString());
    }
    return file;
}

const QByteArray& LogFile::stampNow() {
    // The text changes once a second; making it anew for every record would cost more than
    // writing the record.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Rounds down before 1970 too, where plain division would round toward zero: -1 ms gives
    // second -1, not 0.
    const qint64 second = now >= 0 ? now / 1000 : (now - 999) / 1000;
    if (second != m_stampSecond) {
        m_stamp = timeStamp(QDateTime::fromMSecsSinceEpoch(second * 1000)).toUtf8();
        m_stampSecond = second;
    }
    return m_stamp;
}

LogFile::~LogFile() {
    try {
        flush();
    } catch (const NumberedError&) {
        // Nobody is left to tell; the records are lost as a failed write loses them.
    }
}

void LogFile::append(const QString& outputFolderText, const QByteArray& bytes) {
    // Records gathered for the old folder must reach its log before the file is changed. If that
    // flush throws, the new record is not added.
    if (m_file && outputFolderText != m_folderText) {
        flush();
        m_file.reset();
    }
    if (!m_file) {
        m_file = openLog(outputFolderText, m_inputs);
        m_folderText = outputFolderText;
    }
    const QByteArray& stamp = stampNow();
    // The 5 extra bytes are the opening bracket, the closing bracket with its blank, and CR LF.
    m_pending.reserve(m_pending.size() + stamp.size() + bytes.size() + 5);
    m_pending += '(';
    m_pending += stamp;
    m_pending += ") ";
    m_pending += bytes;
    m_pending += "\r\n";
}

void LogFile::flush() {
    if (m_pending.isEmpty())
        return;
    // Emptied before writing, so a failed write is not tried again by a later flush or the
    // destructor.
    const QByteArray records = std::exchange(m_pending, QByteArray());
    if (!m_file || m_file->write(records) != records.size() || !m_file->flush()) {
        const QString reason =
            m_file ? m_file->errorString() : QCoreApplication::translate("modLog", "not open");
        // The reason is read above, before the file is let go. With no file open, the next append
        // goes through openLog and its checks again.
        m_file.reset();
        refuse(reason);
    }
}

void LogFile::write(const QString& outputFolderText, const QByteArray& bytes) {
    append(outputFolderText, bytes);
    flush();
}

void LogFile::write(const QString& outputFolderText, const QString& text) {
    write(outputFolderText, text.toUtf8());
}

// A failed write is dropped here, unlike in write, but append can still throw when the log cannot
// be opened.
void LogFile::writeSoon(const QString& outputFolderText, const QByteArray& bytes) {
    append(outputFolderText, bytes);
    if (m_pending.size() >= kGatherLimit) {
        try {
            flush();
        } catch (const NumberedError&) {
        }
        return;
    }
    // One queued flush takes every record added before it runs, so a burst of small chunks costs
    // one write.
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    // With m_queue as its context the call is dropped once that object is destroyed, so it cannot
    // reach a dead LogFile.
    QTimer::singleShot(0, &m_queue, [this] {
        m_flushQueued = false;
        try {
            flush();
        } catch (const NumberedError&) {
        }
    });
}

void writeLog(const QString& outputFolderText, const QByteArray& bytes, const BatchInputs& inputs) {
    LogFile log;
    log.setInputs(inputs);
    log.write(outputFolderText, bytes);
}

void writeLog(const QString& outputFolderText, const QString& text, const BatchInputs& inputs) {
    writeLog(outputFolderText, text.toUtf8(), inputs);
}

void clearLog(const QString& outputFolderText, const BatchInputs& inputs) {
    const QString path = logPath(outputFolderText);
    const QFileInfo info(path);
    // isFile follows links, so a link to a regular file needs the separate test.
    if (!info.isFile() || info.isSymLink() || inputs.contains(path))
        return;
    modUtil::deleteFile(path);
}

} // namespace modLog
