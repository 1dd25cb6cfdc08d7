/*
 * Identifies files by device and inode number, and tests what stands at a path with or without
 * following links.
 */
#include "base/FileIdentity.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

std::optional<FileIdentity> identityFrom(const struct stat& info) {
    return FileIdentity{info.st_dev, info.st_ino};
}

} // namespace

std::optional<FileIdentity> identityOf(const QString& path) {
    struct stat info {};
    // stat follows links, so a dangling link has no identity, although anythingAt reports it.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return identityFrom(info);
}

std::optional<FileIdentity> identityOfOpenFile(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return identityFrom(info);
}

bool anythingAt(const QString& path) {
    // exists() follows links; a dangling link is still there.
    const QFileInfo info(path);
    return !path.isEmpty() && (info.exists() || info.isSymLink());
}

bool isRealFolder(const QString& path) {
    const QFileInfo info(path);
    // isDir follows links; the second test turns away a link to a folder.
    return info.isDir() && !info.isSymLink();
}
