#pragma once

#include "base/FileIdentity.h"

#include <QString>

#include <functional>

// Proof that a file is this user's program's own: a record of the file's path and identity in
// the user's state folder, locked for as long as the record's holder lives. The lock is an
// open file's (flock), so it holds across pid namespaces and goes with the process, however
// it ends. A file whose record is unlocked was left behind by a run that ended before removing
// it, and removeOwnLeftovers takes it.
class OwnFileRecord {
  public:
    // Records the file (or folder) at path, made by this process and open as fd: its device, inode
    // and birth time, so that another file that later gets its name and inode is never taken for
    // it. When no record can be made (no records folder, see prepareOwnFileRecords) the file is
    // simply not recorded: it is never taken for a leftover.
    OwnFileRecord(const QString& path, int fd);
    // Forgets the file: call it once the file is removed or has become something else.
    ~OwnFileRecord();
    OwnFileRecord(const OwnFileRecord&) = delete;
    OwnFileRecord& operator=(const OwnFileRecord&) = delete;

    bool recorded() const { return m_fd >= 0; }

  private:
    QString m_recordPath;
    int m_fd = -1;
};

// Makes the records' folder (a program that only describes files makes none, and records
// nothing). Whether records can be kept there: a folder of this user's that nobody else may
// write into.
bool prepareOwnFileRecords();

// Where the records live: $XDG_STATE_HOME (else ~/.local/state) / the application's name /
// leftovers.
QString ownFileRecordFolder();

// Removes the files left behind by this user's runs that have ended: a file goes only when its
// record is unlocked and it is still the very file recorded (same name, device and inode, a
// plain file of this user's, not a link, born when it was). A recorded folder goes the same way
// with the files in it (a folder inside keeps it). keep names files never to remove (a
// batch's inputs); their records are dropped, so they are never taken later either. Returns how
// many files were removed.
int removeOwnLeftovers(const std::function<bool(const FileIdentity&)>& keep = {});
