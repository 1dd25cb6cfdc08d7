#include "conversion/modLog.h"

#include "base/NumberedError.h"
#include "base/modUtil.h"

#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modLog {

namespace {

[[noreturn]] void refuse(const QString& reason) {
    throw NumberedError(errorNumber::kFileAccess,
                        QStringLiteral("Path/File access error: ") + reason);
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
        const int code = errno;
        refuse(code == ELOOP ? path + QStringLiteral(" is a symbolic link")
                             : QString::fromLocal8Bit(std::strerror(code)));
    }
    struct stat info {};
    QString problem;
    if (::fstat(fd, &info) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        problem = path + QStringLiteral(" is not a plain file");
    else if (inputs.contains(FileIdentity{info.st_dev, info.st_ino}) || inputs.contains(path))
        problem = path + QStringLiteral(" is one of the files being converted");
    if (!problem.isEmpty()) {
        ::close(fd);
        refuse(problem);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(file->errorString());
    }
    return file;
}

void writeLog(const QString& outputFolderText, const QByteArray& bytes, const BatchInputs& inputs) {
    const std::unique_ptr<QFile> file = openLog(outputFolderText, inputs);
    const QByteArray record =
        '(' + timeStamp(QDateTime::currentDateTime()).toUtf8() + ") " + bytes + "\r\n";
    const bool written = file->write(record) == record.size();
    file->close();
    if (!written || file->error() != QFileDevice::NoError)
        refuse(file->errorString());
}

void writeLog(const QString& outputFolderText, const QString& text, const BatchInputs& inputs) {
    writeLog(outputFolderText, text.toUtf8(), inputs);
}

void clearLog(const QString& outputFolderText, const BatchInputs& inputs) {
    const QString path = logPath(outputFolderText);
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || inputs.contains(path))
        return;
    modUtil::deleteFile(path);
}

} // namespace modLog
