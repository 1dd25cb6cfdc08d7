/*
 * Vets a folder by its kind, owner and mode, making it if asked.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

bool isPrivateFolder(const QString& folder, bool create) {
    const QByteArray name = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (!create || !QDir().mkpath(folder))
            return false;
        ::chmod(name.constData(), 0700);
        if (::lstat(name.constData(), &info) != 0)
            return false;
    }
    // 022 is the write permission of group and others: 0755 passes, 0775 does not.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}
