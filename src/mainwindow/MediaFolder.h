#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// What a folder chosen or dropped on the input file list adds.
namespace MediaFolder {

// The files inside folder and all its subfolders whose names match one of patterns (letter
// case ignored), sorted like the open dialog's choice. Links to folders are not followed, so
// a link loop cannot keep the search going; hidden files and folders are left out.
QStringList mediaFilesIn(const QString& folder, const QStringList& patterns);

// Dropped paths as the list adds them: a file stays as it is, a folder gives its media files;
// anything else is left out. Drop order is kept between the dropped items.
QStringList expandDropped(const QStringList& paths, const QStringList& patterns);

// Local files and folders among dropped addresses, in drop order; remote addresses are left out.
QStringList droppedPaths(const QMimeData* data);

} // namespace MediaFolder
