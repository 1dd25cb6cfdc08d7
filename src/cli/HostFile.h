#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

// One line of GNU Parallel's --sshloginfile: "[@groups/][ncpus/]sshlogin".
struct HostLogin {
    QString login; // as GNU Parallel names it in its job log and tags: without the prefixes
    QString name;  // the host's name for people: the last word of the login (":" is this computer)
    QString line;  // the host file's line, prefixes included, for a host file of some hosts only
};

// The logins of a host file (blank lines and "#" notes skipped); a failure telling why when it
// cannot be read or names no host.
Result<QList<HostLogin>> readHostFile(const QString& path);

// The name for people of a login as GNU Parallel reports it.
QString hostName(const QString& login);
