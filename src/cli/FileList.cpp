/*
 * Builds the list in memory, replaces the file's old content with it and flushes, so that a write
 * error held back by buffering shows here.
 */
#include "cli/FileList.h"

#include <QFile>

Outcome writeFileList(const QString& path, const QStringList& files) {
    QByteArray bytes;
    for (const QString& file : files)
        bytes += QFile::encodeName(file) + '\0';
    QFile list(path);
    if (list.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        list.write(bytes) == bytes.size() && list.flush())
        return {};
    return Failure{list.errorString()};
}
