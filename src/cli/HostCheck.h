#pragma once

#include "cli/HostFile.h"

#include <QString>
#include <QStringList>

class InterruptWatcher;

// What every host of a run was found to have before anything is converted.
struct HostCheck {
    QStringList problems;    // one line per host that cannot take part, naming it
    QList<HostLogin> usable; // the hosts that can, in the host file's order
    bool shared = true;      // every usable host sees the output folder and the inputs as here
    bool interrupted = false;
    QList<HostLogin> withoutRsync; // usable hosts that cannot take copied files (GNU Parallel
                                   // copies by rsync)
};

// The longest a host may take to answer the check, connection included; one that takes longer
// (a machine that takes the connection and never answers) is named and left out.
inline constexpr int kHostCheckSeconds = 20;

// Asks every host through GNU Parallel (program) whether it runs quorvane-cli and has FFmpeg
// and rsync, and whether it sees marker (a file just made in the output folder) and input.
HostCheck checkHosts(const QString& program, const QString& hostFile, const QList<HostLogin>& hosts,
                     const QString& marker, const QString& input, InterruptWatcher& interrupt);

// "GNU Parallel could not be started: " + reason.
QString parallelNotStartedText(const QString& reason);

// GNU Parallel's arguments that bound how long ssh waits for a host (to connect, and for a host
// that stops answering while connected), where the user has not chosen the ssh command.
QStringList sshTimeLimits();

// text quoted for a POSIX shell as one word.
QString shellQuoted(const QString& text);

// Output of GNU Parallel's jobs made fit for a terminal: a carriage return (ssh ends its lines
// with one) never reaches it, each ends a line instead.
QByteArray withoutCarriageReturns(const QByteArray& lines);
