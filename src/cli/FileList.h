#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A list of paths in a file: each name's bytes followed by a NUL, the one byte no path holds.
// Writes files to path; false, with error telling why, when it cannot.
bool writeFileList(const QString& path, const QStringList& files, QString* error);
// The paths listed in path, a regular file of sane size; none, with error (optional) telling
// why, when it cannot be read.
std::optional<QStringList> readFileList(const QString& path, QString* error = nullptr);
