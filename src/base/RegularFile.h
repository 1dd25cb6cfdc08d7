#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a file the program was given by name without ever blocking on it: a FIFO, a device or
// a socket behind the name would wait forever for a writer or never end, so only a regular file
// (links followed) of a sane size is read.
namespace RegularFile {

// Largest settings, product information or list file read whole.
inline constexpr qint64 kSmallFileLimit = 1024 * 1024;
// Largest preset library read whole.
inline constexpr qint64 kLibraryLimit = 16 * 1024 * 1024;

// Why the entry at path cannot be read as a regular file of at most maxBytes, for the user;
// empty when it can (or when nothing is there: see exists()).
QString problemWith(const QString& path, qint64 maxBytes);

// The whole file, or a failure saying why.
Result<QByteArray> read(const QString& path, qint64 maxBytes);

} // namespace RegularFile
