#pragma once

#include "cli/HostFile.h"

#include <QString>
#include <QStringList>

class InterruptWatcher;

// What every host of a run was found to have before anything is converted.
struct HostCheck {
    QStringList problems; // one line per host that cannot take part, naming it
    bool shared = true;   // every host sees the output folder and the inputs where this one does
    bool interrupted = false;
    QStringList withoutRsync; // hosts that cannot take copied files (GNU Parallel copies by rsync)
};

// Asks every host through GNU Parallel (program) whether it runs quorvane-cli and has FFmpeg
// and rsync, and whether it sees marker (a file just made in the output folder) and input.
HostCheck checkHosts(const QString& program, const QString& hostFile, const QList<HostLogin>& hosts,
                     const QString& marker, const QString& input, InterruptWatcher& interrupt);

// text quoted for a POSIX shell as one word.
QString shellQuoted(const QString& text);
