#pragma once

#include <QString>
#include <QStringList>

// What the file dialogs hand back, turned into the results their callers read.
namespace ChosenFiles {

// The folder of a chosen file: the path up to its last '/', without it, except that the root
// keeps its '/'. Empty text for a path without '/'.
QString parentFolder(const QString& path);

// The paths sorted ascending by the user's locale without regard to case (equal ones keep their
// order); empty paths are left out.
QStringList sortedPaths(QStringList paths);

} // namespace ChosenFiles
