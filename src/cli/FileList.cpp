#include "cli/FileList.h"

#include <QFile>

bool writeFileList(const QString& path, const QStringList& files, QString* error) {
    QByteArray bytes;
    for (const QString& file : files)
        bytes += QFile::encodeName(file) + '\0';
    QFile list(path);
    if (list.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        list.write(bytes) == bytes.size() && list.flush())
        return true;
    if (error)
        *error = list.errorString();
    return false;
}
