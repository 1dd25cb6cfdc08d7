#pragma once

#include "base/Result.h"

#include <QString>

namespace FileHelpers {

// The user's documents folder without a trailing '/', or empty text when it cannot be named.
QString getDocumentsFolder();
// The documents folder, or the home folder when the documents folder cannot be named.
QString getDocumentsOrHomeFolder();
// "Path/File access error: " + reason: how a file that cannot be read, written or deleted is
// reported.
Failure fileAccessFailure(const QString& reason);
// Deletes the file at path, read-only or not; a symbolic link there is deleted itself, never
// its target. Nothing when no file is there; fails when the file is there and stays.
Outcome deleteFile(const QString& path);
// Creates folder (and missing parents). Returns an empty text on success, else the reason.
QString createFolder(const QString& folder);
// Creates the output folder (and missing parents); a failure names it and says why.
Outcome createOutputFolder(const QString& folder);
// path without its one trailing '/', except that the root "/" stays whole.
QString withoutTrailingSlash(const QString& path);

} // namespace FileHelpers
