#pragma once

#include <QString>

enum class RenameResult {
    Done,
    Taken,  // something is at the new name and was left alone
    Failed, // error tells why
};

// Gives the file at from the name to, in one step on the same file system. With replace, an
// entry at to is replaced: a file, or a symbolic link itself (never what it points to).
// Without replace, nothing at to is ever replaced, even when it appears at the last moment.
RenameResult renameFile(const QString& from, const QString& to, bool replace, QString* error);
