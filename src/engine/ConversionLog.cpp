#include "engine/ConversionLog.h"

#include "base/FileHelpers.h"
#include "base/VisibleText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ConversionLog {

namespace {

constexpr qsizetype kGatherLimit = 64 * 1024;

Failure refuse(const QString& reason) {
    return FileHelpers::fileAccessFailure(reason);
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

namespace {

constexpr qint64 kHeadBytes = 4096;
// How long a writer waits for a copy's clean-up to let go of the log.
constexpr int kLockWaitMs = 2000;

QString errnoText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Whether a first line's stamp is one timeStamp writes: a date of numbers (as short dates are
// written nearly everywhere), or one this system's locale reads back.
bool isLogStamp(const QString& stamp) {
    static const QRegularExpression numericDate(QStringLiteral(R"(^\d+\D{1,3}\d+\D{1,3}\d+)"));
    if (numericDate.match(stamp).hasMatch())
        return true;
    const QLocale locale = QLocale::system();
    const QString withTime =
        locale.dateFormat(QLocale::ShortFormat) + u' ' + locale.timeFormat(QLocale::LongFormat);
    return locale.toDateTime(stamp, withTime).isValid() ||
           locale.toDate(stamp, QLocale::ShortFormat).isValid();
}

// Whether the open regular file is a log that this program wrote: empty, or starting with a
// record: "(" + time stamp + ") ". Logs of earlier versions end their lines by CR LF, which a
// user's text file rarely does; a first line ended by LF alone needs a stamp as timeStamp
// writes it, so that a user's note such as "(9 March) done" is never taken for the log.
bool holdsOwnRecords(int fd, qint64 size) {
    if (size == 0)
        return true;
    QByteArray head(static_cast<qsizetype>(std::min(size, kHeadBytes)), Qt::Uninitialized);
    const ssize_t got = ::pread(fd, head.data(), static_cast<size_t>(head.size()), 0);
    if (got <= 0)
        return false;
    head.truncate(got);
    static const QRegularExpression record(QStringLiteral(R"(^\(([^\r\n()]*\d[^\r\n()]*)\) )"));
    const QRegularExpressionMatch first = record.match(QString::fromUtf8(head.left(128)));
    if (!first.hasMatch())
        return false;
    const qsizetype lineEnd = head.indexOf('\n');
    if (lineEnd > 0 && head.at(lineEnd - 1) == '\r')
        return true;
    if (lineEnd < 0 && size <= kHeadBytes)
        return false; // a single unended line is nothing the log ever held
    return isLogStamp(first.captured(1));
}

// What is wrong with the open file at path as the program's log: empty when it is the log.
QString notOwnReason(int fd, const QString& path, const BatchInputs& inputs) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errnoText(errno);
    if (!S_ISREG(info.st_mode))
        return QCoreApplication::translate("ConversionLog", "%1 is not a plain file")
            .arg(VisibleText::shown(path));
    if (inputs.contains(FileIdentity{info.st_dev, info.st_ino}) || inputs.contains(path))
        return QCoreApplication::translate("ConversionLog",
                                           "%1 is one of the files being converted")
            .arg(VisibleText::shown(path));
    if (!holdsOwnRecords(fd, info.st_size))
        return QCoreApplication::translate("ConversionLog", "%1 was not written by this program")
            .arg(VisibleText::shown(path));
    return {};
}

// Why what open refused at path is not the log, or empty when it failed for another reason.
QString refusedReason(int code, const QString& path) {
    if (code == ELOOP)
        return QCoreApplication::translate("ConversionLog", "%1 is a symbolic link")
            .arg(VisibleText::shown(path));
    if (code == EISDIR || code == ENXIO || code == ENODEV)
        return QCoreApplication::translate("ConversionLog", "%1 is not a plain file")
            .arg(VisibleText::shown(path));
    return {};
}

// Whether path still names the open file: a copy's clean-up may have removed it meanwhile.
bool stillNamed(int fd, const QString& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Writes bytes with one call where the system allows (a regular file opened for appending takes
// them whole); 0, or the error's number.
int appendWhole(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

bool lockShared(int fd) {
    QDeadlineTimer patience(kLockWaitMs);
    while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || patience.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

OpenedLog openLog(const QString& outputFolderText, const BatchInputs& inputs, QString* notOwn) {
    const QString path = logPath(outputFolderText);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // No following a link; no waiting on a pipe that nobody reads.
        const int fd = ::open(
            QFile::encodeName(path).constData(),
            O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        QString reason;
        if (fd < 0) {
            const int code = errno;
            reason = refusedReason(code, path);
            if (reason.isEmpty())
                return refuse(errnoText(code));
        } else {
            reason = notOwnReason(fd, path, inputs);
        }
        if (!reason.isEmpty()) {
            if (fd >= 0)
                ::close(fd);
            if (notOwn)
                *notOwn = reason;
            return std::unique_ptr<QFile>();
        }
        // Held while the batch writes: no copy's clean-up deletes the log meanwhile.
        if (!lockShared(fd)) {
            const int code = errno;
            ::close(fd);
            return refuse(code == EWOULDBLOCK
                              ? QCoreApplication::translate("ConversionLog",
                                                            "%1 is locked by another program")
                                    .arg(VisibleText::shown(path))
                              : errnoText(code));
        }
        if (!stillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        // Judged again under the lock: it may have been replaced since.
        reason = notOwnReason(fd, path, inputs);
        if (!reason.isEmpty()) {
            ::close(fd);
            if (notOwn)
                *notOwn = reason;
            return std::unique_ptr<QFile>();
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        auto file = std::make_unique<QFile>(path);
        if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Append,
                        QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return refuse(file->errorString());
        }
        return OpenedLog(std::move(file));
    }
    return refuse(QCoreApplication::translate("ConversionLog", "%1 keeps being replaced")
                      .arg(VisibleText::shown(path)));
}

QString notOwnLog(const QString& outputFolderText, const BatchInputs& inputs) {
    const QString path = logPath(outputFolderText);
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refusedReason(errno, path);
    const QString reason = notOwnReason(fd, path, inputs);
    ::close(fd);
    return reason;
}

const QByteArray& LogFile::stampNow() {
    // The text changes once a second; making it anew for every record would cost more than
    // writing the record.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now >= 0 ? now / 1000 : (now - 999) / 1000;
    if (second != m_stampSecond) {
        m_stamp = timeStamp(QDateTime::fromMSecsSinceEpoch(second * 1000)).toUtf8();
        m_stampSecond = second;
    }
    return m_stamp;
}

LogFile::~LogFile() {
    // Nobody is left to tell; the records are lost as a failed write loses them.
    (void)flush();
}

Outcome LogFile::append(const QString& outputFolderText, const QByteArray& bytes) {
    if (m_file && outputFolderText != m_folderText) {
        const Outcome flushed = flush();
        m_file.reset();
        if (!flushed)
            return flushed;
    }
    if (!m_file) {
        if (m_notOwn && outputFolderText == m_folderText)
            return {}; // told once, at the batch's start
        OpenedLog opened = openLog(outputFolderText, m_inputs);
        if (!opened)
            return Failure{opened.reason()};
        m_file = std::move(*opened);
        m_folderText = outputFolderText;
        m_notOwn = !m_file;
        if (m_notOwn)
            return {};
    }
    const QByteArray& stamp = stampNow();
    m_pending.reserve(m_pending.size() + stamp.size() + bytes.size() + 5);
    m_pending += '(';
    m_pending += stamp;
    m_pending += ") ";
    m_pending += bytes;
    m_pending += '\n';
    return {};
}

Outcome LogFile::flush() {
    if (m_pending.isEmpty())
        return {};
    const QByteArray records = std::exchange(m_pending, QByteArray());
    if (!m_file)
        return refuse(QCoreApplication::translate("ConversionLog", "not open"));
    // In one write to the end of the file: other copies (a job array, other hosts' jobs) append
    // to the same log, and a record must never be cut by one of theirs.
    const int code = appendWhole(m_file->handle(), records);
    if (code != 0) {
        m_file.reset();
        return refuse(errnoText(code));
    }
    return {};
}

Outcome LogFile::write(const QString& outputFolderText, const QByteArray& bytes) {
    if (const Outcome appended = append(outputFolderText, bytes); !appended)
        return appended;
    return flush();
}

Outcome LogFile::write(const QString& outputFolderText, const QString& text) {
    return write(outputFolderText, text.toUtf8());
}

Outcome LogFile::writeSoon(const QString& outputFolderText, const QByteArray& bytes) {
    if (const Outcome appended = append(outputFolderText, bytes); !appended)
        return appended;
    if (m_pending.size() >= kGatherLimit) {
        (void)flush(); // a failed later write loses only these records
        return {};
    }
    if (m_flushQueued)
        return {};
    m_flushQueued = true;
    QTimer::singleShot(0, &m_queue, [this] {
        m_flushQueued = false;
        (void)flush();
    });
    return {};
}

Outcome writeLog(const QString& outputFolderText, const QByteArray& bytes,
                 const BatchInputs& inputs) {
    LogFile log;
    log.setInputs(inputs);
    return log.write(outputFolderText, bytes);
}

Outcome writeLog(const QString& outputFolderText, const QString& text, const BatchInputs& inputs) {
    return writeLog(outputFolderText, text.toUtf8(), inputs);
}

Outcome clearLog(const QString& outputFolderText, const BatchInputs& inputs) {
    const QString path = logPath(outputFolderText);
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {}; // none, or nothing it can judge
    Outcome deleted;
    // A copy that writes the log holds it shared; then it stays till a later batch.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path) &&
        notOwnReason(fd, path, inputs).isEmpty())
        deleted = FileHelpers::deleteFile(path);
    ::close(fd);
    return deleted;
}

} // namespace ConversionLog
