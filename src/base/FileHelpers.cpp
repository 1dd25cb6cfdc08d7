#include "base/FileHelpers.h"

#include "base/VisibleText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace FileHelpers {

QString withoutTrailingSlash(const QString& path) {
    if (path.size() > 1 && path.endsWith(u'/'))
        return path.left(path.size() - 1);
    return path;
}

QString getDocumentsFolder() {
    return withoutTrailingSlash(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString getDocumentsOrHomeFolder() {
    const QString documents = getDocumentsFolder();
    return documents.isEmpty() ? withoutTrailingSlash(QDir::homePath()) : documents;
}

Failure fileAccessFailure(const QString& reason) {
    return {QCoreApplication::translate("FileHelpers", "Path/File access error: %1").arg(reason)};
}

Outcome deleteFile(const QString& path) {
    const QFileInfo info(path);
    // A link is removed itself (dangling or not); what it points to is never touched.
    if (!info.isSymLink() && (!info.exists() || info.isDir()))
        return {};
    // Removing a name needs no write permission on the file itself: a read-only file goes too,
    // and no file's permissions are changed on the way.
    QFile file(path);
    if (!file.remove())
        return fileAccessFailure(file.errorString());
    return {};
}

QString createFolder(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    if (error && !QFileInfo(folder).isDir())
        return QString::fromStdString(error.message());
    if (!QFileInfo(folder).isDir())
        return QCoreApplication::translate("FileHelpers", "it is not a folder");
    return {};
}

Outcome createOutputFolder(const QString& folder) {
    const QString reason = createFolder(folder);
    if (reason.isEmpty())
        return {};
    return Failure{
        QCoreApplication::translate("FileHelpers", "Can't create the output folder \"%1\": %2.")
            .arg(VisibleText::shown(folder), reason)};
}

} // namespace FileHelpers
