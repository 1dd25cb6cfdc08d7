#include "base/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

QString tooLarge(qint64 maxBytes) {
    return QCoreApplication::translate("RegularFile", "it is larger than %1 bytes").arg(maxBytes);
}

QString notRegular() {
    return QCoreApplication::translate("RegularFile", "it is not a regular file");
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opened without waiting (a FIFO's open would wait for a writer); the kind is judged on the
// descriptor, so the name cannot be swapped for another kind of file in between.
int openRegular(const QString& path, qint64 maxBytes, struct stat* info, QString* error) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError(errno);
        return -1;
    }
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        *error = notRegular();
    } else if (info->st_size > maxBytes) {
        *error = tooLarge(maxBytes);
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

} // namespace

QString problemWith(const QString& path, qint64 maxBytes) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (!S_ISREG(info.st_mode))
        return notRegular();
    if (info.st_size > maxBytes)
        return tooLarge(maxBytes);
    return {};
}

Result<QByteArray> read(const QString& path, qint64 maxBytes) {
    QString reason;
    struct stat info {};
    const int fd = openRegular(path, maxBytes, &info, &reason);
    if (fd < 0)
        return Failure{reason};
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = systemError(errno);
            break;
        }
        if (n == 0)
            break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + n > maxBytes) {
            reason = tooLarge(maxBytes);
            break;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    if (!reason.isEmpty())
        return Failure{reason};
    return bytes;
}

} // namespace RegularFile
