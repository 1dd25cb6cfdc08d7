#pragma once

#include <QString>
#include <QStringList>

// A list of paths in a file: each name's bytes followed by a NUL, the one byte no path holds.
// Writes files to path; false, with error telling why, when it cannot.
bool writeFileList(const QString& path, const QStringList& files, QString* error);
