/*
 * Finds out which hosts can take part in a batch. GNU Parallel runs one small script on each host
 * and tags each output line with the login; the lines are collected while an event loop runs, then
 * sorted by login into usable hosts and problems. A user's interrupt is passed on to the child,
 * and a guard timer ends the wait if the child hangs. When this computer is the only host, a local
 * search for FFmpeg replaces all of that.
 */
#include "cli/HostCheck.h"

#include "base/VisibleText.h"
#include "cli/InterruptWatcher.h"
#include "platform/ChildProcess.h"
#include "platform/ChildWatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

#include <csignal>

namespace {

// Bounds what a talkative login can make this program keep in memory.
constexpr qsizetype kOutputLimit = 1024 * 1024;
// ssh's own limits: to connect (its handshake included), and for a connected host that stops
// answering (ServerAliveInterval times ServerAliveCountMax).
constexpr int kConnectSeconds = 10;
// With four unanswered probes, a silent host is given up after about 15 * 4 = 60 seconds.
constexpr int kAliveIntervalSeconds = 15;
constexpr int kAliveCount = 4;
// GNU Parallel ends a job that outlives its --timeout within a few seconds; should it not, it
// is stopped this much later, and killed when it still runs after the grace.
constexpr int kGuardMs = 30000;
constexpr int kGraceMs = 10000;

} // namespace

QString parallelNotStartedText(const QString& reason) {
    return QCoreApplication::translate("quorvane-cli", "GNU Parallel could not be started: %1")
        .arg(reason);
}

// A user who set PARALLEL_SSH has chosen the ssh command, and it is left alone; otherwise the
// limits travel inside the command given to --ssh.
QStringList sshTimeLimits() {
    if (qEnvironmentVariableIsSet("PARALLEL_SSH"))
        return {};
    return {QStringLiteral("--ssh"),
            QStringLiteral("ssh -o ConnectTimeout=%1 -o ServerAliveInterval=%2 "
                           "-o ServerAliveCountMax=%3")
                .arg(kConnectSeconds)
                .arg(kAliveIntervalSeconds)
                .arg(kAliveCount)};
}

// The pair goes first: replacing "\r" alone first would turn each "\r\n" into two line breaks.
QByteArray withoutCarriageReturns(const QByteArray& lines) {
    // ssh ends its messages with "\r" alone, and GNU Parallel's next tag follows on the line.
    return QByteArray(lines).replace("\r\n", "\n").replace('\r', '\n');
}

// Inside single quotes a POSIX shell takes everything literally except the quote itself, so each
// one closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
QString shellQuoted(const QString& text) {
    return u'\'' + QString(text).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\'';
}

// Blocks until the child ends, though events are handled meanwhile. hosts must hold at least one
// entry, because the local branch names the first one in its message.
HostCheck checkHosts(const QString& program, const QString& hostFile, const QList<HostLogin>& hosts,
                     const QString& marker, const QString& input, InterruptWatcher& interrupt) {
    HostCheck check;
    // This computer alone: nothing to ask over ssh, and GNU Parallel's start costs a batch of
    // short files more than their conversion.
    if (std::all_of(hosts.cbegin(), hosts.cend(),
                    [](const HostLogin& host) { return host.login == QStringLiteral(":"); })) {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            check.problems.append(QCoreApplication::translate(
                                      "quorvane-cli", "Host %1 has no FFmpeg (ffmpeg) on its PATH.")
                                      .arg(hosts.constFirst().name));
        else
            check.usable = hosts;
        return check;
    }
    // Each test prints one word when it succeeds, and the words must match those compared below.
    // "shared" means that the host sees the marker and can read the input under the same paths.
    // The closing "true" keeps a failed test from becoming the script's exit status.
    const QString script =
        QStringLiteral("if quorvane-cli --version >/dev/null 2>&1; then echo quorvane-cli; fi; "
                       "if command -v ffmpeg >/dev/null 2>&1; then echo ffmpeg; fi; "
                       "if command -v rsync >/dev/null 2>&1; then echo rsync; fi; "
                       "if test -e %1 && test -r %2; then echo shared; fi; true")
            .arg(shellQuoted(marker), shellQuoted(input));
    ChildProcess child;
    QByteArray output;
    // --nonall runs the script once per host without arguments, and --tag puts the login and a tab
    // before each line, which the parsing below relies on.
    if (const Outcome started =
            child.start(program,
                        QStringList{QStringLiteral("--nonall"), QStringLiteral("--tag"),
                                    QStringLiteral("--timeout"), QString::number(kHostCheckSeconds),
                                    QStringLiteral("--sshloginfile"), hostFile} +
                            sshTimeLimits() + QStringList{script},
                        QString());
        !started) {
        check.problems.append(parallelNotStartedText(started.reason()));
        return check;
    }
    // The handler refers to the local child, so it is cleared below before this function returns.
    interrupt.setHandler([&child, &interrupt] { child.sendSignal(interrupt.signal()); });
    const auto keep = [&output](const QByteArray& chunk) {
        // The size is tested before appending, so the last chunk may go past the limit; later ones
        // are dropped.
        if (output.size() < kOutputLimit)
            output += chunk;
    };
    QEventLoop loop;
    ChildWatch watch(child);
    QObject::connect(&watch, &ChildWatch::readable, &loop,
                     [&] { child.readAvailable(keep, kOutputLimit, kOutputLimit); });
    QObject::connect(&watch, &ChildWatch::ended, &loop, &QEventLoop::quit);
    QElapsedTimer elapsed;
    elapsed.start();
    // Should GNU Parallel itself hang, the check still ends, without anything it started.
    QTimer guard;
    guard.setSingleShot(true);
    bool stopped = false;
    // Works in two stages: the first timeout sends SIGINT and starts the timer again, the second
    // kills the whole group. The loop is left only when the child has ended.
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        if (stopped) {
            child.killGroup();
            return;
        }
        stopped = true;
        child.sendSignal(SIGINT);
        guard.start(kGraceMs);
    });
    // Counted from the start, SIGINT comes 30 seconds after the check's own limit and the kill 10
    // seconds after that.
    guard.start(kHostCheckSeconds * 1000 + kGuardMs);
    loop.exec();
    guard.stop();
    // The child may end with output still unread, so the rest is fetched once more after the loop.
    child.readAvailable(keep, kOutputLimit, kOutputLimit);
    interrupt.setHandler({});
    const bool timedOut = elapsed.elapsed() >= kHostCheckSeconds * 1000;
    // Output cut short by an interrupt says nothing reliable about the hosts, so none is judged.
    if (interrupt.interrupted()) {
        check.interrupted = true;
        return check;
    }

    QMap<QString, QSet<QString>> found;
    QMap<QString, QStringList> said; // anything else a host's login printed (ssh's errors)
    for (const QByteArray& raw : withoutCarriageReturns(output).split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype tab = line.indexOf(u'\t');
        // A line without a tab carries no login and cannot be given to a host.
        if (tab < 0)
            continue;
        // Blanks are normalised here and again in the lookup below, so a login written with uneven
        // spacing still matches.
        const QString login = line.left(tab).simplified();
        const QString word = line.mid(tab + 1).trimmed();
        // Only a line that is exactly one of the script's words counts: "ffmpeg" is a find, while
        // "ffmpeg: not found" is kept as a message.
        if (word == QStringLiteral("quorvane-cli") || word == QStringLiteral("ffmpeg") ||
            word == QStringLiteral("rsync") || word == QStringLiteral("shared"))
            found[login].insert(word);
        else if (!word.isEmpty())
            said[login].append(VisibleText::shown(word));
    }
    for (const HostLogin& host : hosts) {
        const QSet<QString> has = found.value(host.login.simplified());
        if (has.isEmpty()) {
            const QStringList words = said.value(host.login.simplified());
            check.problems.append(
                words.isEmpty() && timedOut
                    ? QCoreApplication::translate("quorvane-cli",
                                                  "Host %1 did not answer within %2 seconds.")
                          .arg(VisibleText::shown(host.name))
                          .arg(kHostCheckSeconds)
                    : QCoreApplication::translate("quorvane-cli", "Host %1 cannot be reached: %2")
                          .arg(VisibleText::shown(host.name), words.join(QStringLiteral("; "))));
            continue;
        }
        // Both programs are tested before the host is dropped, so a host lacking both gets two
        // messages.
        bool usable = true;
        if (!has.contains(QStringLiteral("quorvane-cli"))) {
            check.problems.append(QCoreApplication::translate(
                                      "quorvane-cli", "Host %1 has no quorvane-cli on its PATH.")
                                      .arg(VisibleText::shown(host.name)));
            usable = false;
        }
        if (!has.contains(QStringLiteral("ffmpeg"))) {
            check.problems.append(QCoreApplication::translate(
                                      "quorvane-cli", "Host %1 has no FFmpeg (ffmpeg) on its PATH.")
                                      .arg(VisibleText::shown(host.name)));
            usable = false;
        }
        if (!usable)
            continue;
        check.usable.append(host);
        // One usable host without the shared view clears the flag for the whole check; hosts
        // already dropped have no say. A missing rsync is only recorded, and the host stays
        // usable.
        if (!has.contains(QStringLiteral("shared")))
            check.shared = false;
        if (!has.contains(QStringLiteral("rsync")))
            check.withoutRsync.append(host);
    }
    return check;
}
