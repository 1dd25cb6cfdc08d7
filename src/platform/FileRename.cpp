#include "platform/FileRename.h"

#include "base/FileIdentity.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

RenameResult failed(QString* error, int code) {
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(code));
    return RenameResult::Failed;
}

} // namespace

RenameResult renameFile(const QString& from, const QString& to, bool replace, QString* error) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (replace) {
        // rename(2) replaces the entry at target itself, so a link's target is never touched.
        if (::rename(source.constData(), target.constData()) == 0)
            return RenameResult::Done;
        return failed(error, errno);
    }
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return RenameResult::Done;
    if (errno == EEXIST)
        return RenameResult::Taken;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return failed(error, errno);
    // A file system without that rename: a hard link is made only where nothing is.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return RenameResult::Done;
    }
    if (errno == EEXIST)
        return RenameResult::Taken;
    // Neither (FAT and some network file systems): look, then rename.
    if (anythingAt(to))
        return RenameResult::Taken;
    if (::rename(source.constData(), target.constData()) == 0)
        return RenameResult::Done;
    return failed(error, errno);
}
