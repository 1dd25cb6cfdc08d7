#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// Which file a name or an open descriptor leads to: two names of one file (hard links, a
// symbolic link and its target) have the same identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file that path leads to (links followed); nothing when there is none.
std::optional<FileIdentity> identityOf(const QString& path);
// The file behind an open descriptor.
std::optional<FileIdentity> identityOfOpenFile(int fd);

// Whether anything is at path: a file, a folder, a symbolic link (dangling ones too) or any
// other kind of entry.
bool anythingAt(const QString& path);
// Whether path itself (links not followed) is a folder.
bool isRealFolder(const QString& path);
