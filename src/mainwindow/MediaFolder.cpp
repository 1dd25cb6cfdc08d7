/*
 * Finds the files that a chosen folder or a drop stands for. For a drop, droppedPaths turns the
 * URLs into local paths, and expandDropped replaces each folder among them by the sorted result of
 * mediaFilesIn.
 */
#include "mainwindow/MediaFolder.h"

#include "mainwindow/ChosenFiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace MediaFolder {

QStringList mediaFilesIn(const QString& folder, const QStringList& patterns) {
    // Without patterns QDirIterator would filter nothing and return every file, so an empty list
    // has to end here.
    if (patterns.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    QStringList found;
    QDirIterator it(folder, patterns, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A link to a folder is never descended into; a link to a file counts as that file.
        if (QFileInfo(path).isFile())
            found.append(path);
    }
    return ChosenFiles::sortedPaths(found);
}

// Patterns apply only to what is found inside folders; a file dropped by itself is kept whatever
// its name. Repeats are not removed, so a file dropped along with its folder can appear twice.
QStringList expandDropped(const QStringList& paths, const QStringList& patterns) {
    QStringList result;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            result.append(mediaFilesIn(path, patterns));
        else if (info.isFile())
            result.append(path);
    }
    return result;
}

QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isFile() || info.isDir())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace MediaFolder
