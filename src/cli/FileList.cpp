#include "cli/FileList.h"

#include "base/RegularFile.h"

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

std::optional<QStringList> readFileList(const QString& path, QString* error) {
    // Given by name on the command line: a FIFO or /dev/zero there must not hold or fill us.
    const std::optional<QByteArray> bytes =
        RegularFile::read(path, RegularFile::kSmallFileLimit * 16, error);
    if (!bytes)
        return std::nullopt;
    QStringList files;
    for (const QByteArray& name : bytes->split('\0'))
        if (!name.isEmpty())
            files.append(QFile::decodeName(name));
    return files;
}
