#include "cli/HostsRun.h"

#include "app/AppContext.h"
#include "base/FileHelpers.h"
#include "base/FileIdentity.h"
#include "base/RegularFile.h"
#include "base/VisibleText.h"
#include "cli/HostCheck.h"
#include "cli/HostFile.h"
#include "cli/HostJobList.h"
#include "cli/HostsRunFiles.h"
#include "cli/InterruptWatcher.h"
#include "cli/JobLog.h"
#include "cli/PlanWriting.h"
#include "cli/ReturnedOutput.h"
#include "cli/RunJob.h"
#include "cli/TerminalLines.h"
#include "engine/BatchInputs.h"
#include "engine/BatchResult.h"
#include "engine/Conversion.h"
#include "plan/BatchPlan.h"
#include "plan/PlanLineDone.h"
#include "platform/ChildProcess.h"
#include "platform/ChildWatch.h"
#include "platform/DesktopSeam.h"
#include "settings/RunCount.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

constexpr int kBadUsage = 2;
// The job log is read this often while GNU Parallel runs.
constexpr int kJobLogLookMs = 200;
constexpr qsizetype kReadChunk = 64 * 1024;
constexpr qsizetype kReadBurst = 1024 * 1024;
// The job log's status of a job GNU Parallel killed; 255 is ssh's own failure.
constexpr int kKilledStatus = -1;
constexpr int kSshFailed = 255;
// A file that fails everywhere (a broken input) is not converted on more hosts than this.
constexpr qsizetype kMostTries = 3;

using TerminalLines::err;

void put(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

QString folderOf(const PlanLine& line) {
    return QFileInfo(absolute(line.output)).absolutePath();
}

QString statusLine(const PlanLine& line, FileOutcome::Kind kind) {
    VideoInfo video;
    video.filePath = absolute(line.input);
    return Conversion::convertingLine(video) + Conversion::statusWord(kind);
}

// The plan to run: a new one made from the files, or the one at planPath run again.
std::optional<QList<PlanLine>> takePlan(const HostsRequest& request, InterruptWatcher& interrupt,
                                        qsizetype* rejected, int* status) {
    *status = kBadUsage;
    if (!request.choice)
        return readPlanOrTell(request.planPath);
    if (anythingAt(request.planPath)) {
        err(QCoreApplication::translate(
                "quorvane-cli",
                "The plan \"%1\" exists: give --hosts and --plan alone to run it again (only what "
                "did not finish), or another name for a new plan.")
                .arg(VisibleText::shown(request.planPath)));
        return std::nullopt;
    }
    std::optional<QList<PlanLine>> lines =
        planFiles(request.app->probeSettings(), request.files, *request.choice, request.overwrite,
                  interrupt, rejected);
    if (!lines) {
        *status = 128 + interrupt.signal();
        return std::nullopt;
    }
    if (!writePlanOrTell(request.planPath, *lines))
        return std::nullopt;
    return lines;
}

// One batch of a plan's files on the hosts, from the check of the hosts to the summary.
class HostsBatch {
  public:
    HostsBatch(const HostsRequest& request, QList<PlanLine> lines, QList<HostLogin> hosts,
               InterruptWatcher& interrupt)
        : m_request(request), m_lines(std::move(lines)), m_hosts(std::move(hosts)),
          m_interrupt(interrupt), m_runFolder(request.planPath + QStringLiteral(".run")),
          m_jobLog(m_runFolder + QStringLiteral("/joblog")),
          m_hostFile(m_runFolder + QStringLiteral("/hosts")) {
        QStringList inputs;
        for (const PlanLine& line : m_lines)
            inputs.append(absolute(line.input));
        m_inputs = BatchInputs(inputs);
        m_kinds.fill(FileOutcome::Kind::Skipped, m_lines.size());
        m_fileCount = static_cast<int>(m_lines.size());
    }

    int run(const QString& parallel, qsizetype rejected) {
        if (const int status = prepareFolders(); status != 0)
            return status;
        // Two runs of one plan at once would convert its files twice.
        QLockFile running(m_runFolder + QStringLiteral("/lock"));
        if (!running.tryLock(0)) {
            qint64 pid = 0;
            QString host;
            QString program;
            running.getLockInfo(&pid, &host, &program);
            err(QCoreApplication::translate(
                    "quorvane-cli",
                    "The plan \"%1\" is being run by another quorvane-cli (process %2 on %3).")
                    .arg(VisibleText::shown(m_request.planPath))
                    .arg(pid)
                    .arg(VisibleText::shown(host)));
            return kBadUsage;
        }
        if (const int status = check(parallel); status != 0)
            return status;
        const Conversion::BatchStart begun = Conversion::startBatch(
            folderOf(m_lines.first()), m_inputs, RunCount::countBatch(m_request.app->settings));
        if (!begun.clearFailure.isEmpty())
            desktop().showMessage(Conversion::convertErrorText(begun.clearFailure));
        if (!begun.notice.isEmpty())
            err(begun.notice);
        cleanStrandedWork(parallel);
        // Jobs that ended in an earlier run of this plan are not run again, unless their files
        // say otherwise.
        const QList<qsizetype> earlier = m_jobLog.readNew();
        for (const qsizetype seq : earlier)
            jobEnded(seq, false);
        const std::optional<bool> settled = settleFromFiles();
        if (!settled)
            return 128 + m_interrupt.signal();
        if (!earlier.isEmpty() || *settled)
            err(QCoreApplication::translate("quorvane-cli",
                                            "%1 of %n file(s) done in an earlier run of this plan.",
                                            nullptr, m_fileCount)
                    .arg(doneCount()));
        const Result<QStringList> jobs = writeHostJobs(m_runFolder, m_lines, m_transfer);
        if (!jobs) {
            err(QCoreApplication::translate("quorvane-cli",
                                            "Can't write the run's job list in \"%1\": %2.")
                    .arg(VisibleText::shown(m_runFolder), jobs.reason()));
            return kBadUsage;
        }
        runRounds(parallel, *jobs);
        // A job stopped before its end leaves its emptied folder of returns.
        if (m_transfer)
            for (qsizetype i = 0; i < m_lines.size(); ++i)
                tidyReturnPlace(returnPlace(m_lines.at(i), i + 1));
        return finish(rejected);
    }

  private:
    int prepareFolders() {
        for (const PlanLine& line : m_lines) {
            if (const Outcome created = FileHelpers::createOutputFolder(folderOf(line)); !created) {
                err(created.reason());
                return kBadUsage;
            }
        }
        if (!QDir().mkpath(m_runFolder)) {
            err(QCoreApplication::translate("quorvane-cli",
                                            "Can't create the folder \"%1\" for the run's job log.")
                    .arg(VisibleText::shown(m_runFolder)));
            return kBadUsage;
        }
        return 0;
    }

    int check(const QString& parallel) {
        // A file made just now, seen by a host only when it shares this very folder.
        QTemporaryFile marker(folderOf(m_lines.first()) +
                              QStringLiteral("/.quorvane-hosts-XXXXXX"));
        if (!marker.open()) {
            err(QCoreApplication::translate("quorvane-cli",
                                            "Can't write in the output folder \"%1\": %2.")
                    .arg(VisibleText::shown(folderOf(m_lines.first())), marker.errorString()));
            return kBadUsage;
        }
        const HostCheck check = checkHosts(parallel, m_request.hostFile, m_hosts, marker.fileName(),
                                           absolute(m_lines.first().input), m_interrupt);
        if (check.interrupted)
            return 128 + m_interrupt.signal();
        for (const QString& problem : check.problems)
            err(problem);
        m_usable = check.usable;
        m_transfer = m_request.transfer || !check.shared;
        if (m_transfer) {
            for (const HostLogin& host : check.withoutRsync) {
                err(QCoreApplication::translate(
                        "quorvane-cli",
                        "Host %1 has no rsync, which copies the files to the hosts and back.")
                        .arg(VisibleText::shown(host.name)));
                m_usable.removeIf(
                    [&host](const HostLogin& usable) { return usable.login == host.login; });
            }
        }
        if (m_usable.isEmpty()) {
            err(QCoreApplication::translate("quorvane-cli", "Nothing was converted."));
            return kBadUsage;
        }
        if (!writeHostFile(m_usable))
            return kBadUsage;
        QStringList names;
        for (const HostLogin& host : m_usable)
            names.append(VisibleText::shown(host.name));
        err((m_transfer ? QCoreApplication::translate(
                              "quorvane-cli", "%n file(s) on %1, each copied to its host and back.",
                              nullptr, m_fileCount)
                        : QCoreApplication::translate(
                              "quorvane-cli", "%n file(s) on %1, in the folders they share.",
                              nullptr, m_fileCount))
                .arg(names.join(QStringLiteral(", "))));
        if (m_usable.size() < m_hosts.size()) {
            QStringList left;
            for (const HostLogin& host : m_hosts)
                if (!std::any_of(
                        m_usable.cbegin(), m_usable.cend(),
                        [&host](const HostLogin& usable) { return usable.login == host.login; }))
                    left.append(VisibleText::shown(host.name));
            err(QCoreApplication::translate("quorvane-cli", "Not taking part: %1.")
                    .arg(left.join(QStringLiteral(", "))));
        }
        return 0;
    }

    // The hosts GNU Parallel runs the jobs on: those of the host file that can take part.
    bool writeHostFile(const QList<HostLogin>& hosts) {
        QByteArray text;
        for (const HostLogin& host : hosts)
            text += host.line.toUtf8() + '\n';
        QSaveFile file(m_hostFile);
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
            return true;
        err(QCoreApplication::translate("quorvane-cli",
                                        "Can't write the run's host list \"%1\": %2.")
                .arg(VisibleText::shown(m_hostFile), file.errorString()));
        return false;
    }

    // GNU Parallel's work folders on the hosts, as it names them for copied files: this
    // computer's name and GNU Parallel's process id, then the job's number.
    QString workFolderPrefix(pid_t pid) const {
        return QSysInfo::machineHostName() + u'-' + QString::number(pid);
    }

    // A host that went away during a job keeps the job's work folder (the input's copy, the
    // output). The work folders of this plan's earlier runs are removed from every host that
    // takes part now; their names are kept until every host of the file has been cleaned.
    void cleanStrandedWork(const QString& parallel) {
        const QString records = m_runFolder + QStringLiteral("/work-folders");
        if (!anythingAt(records))
            return;
        const Result<QByteArray> bytes = RegularFile::read(records, RegularFile::kSmallFileLimit);
        if (!bytes)
            return;
        static const QRegularExpression form(QStringLiteral(R"(\A[A-Za-z0-9._-]+-([0-9]+)\z)"));
        QStringList stale;
        QStringList running;
        for (const QByteArray& raw : bytes->split('\n')) {
            const QString prefix = QString::fromUtf8(raw).trimmed();
            const QRegularExpressionMatch match = form.match(prefix);
            if (!match.hasMatch())
                continue;
            // A GNU Parallel of an earlier run that still runs (its quorvane-cli killed) is left
            // alone.
            QFile cmdline(QStringLiteral("/proc/") + match.captured(1) +
                          QStringLiteral("/cmdline"));
            if (prefix == workFolderPrefix(match.captured(1).toInt()) &&
                cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("parallel"))
                running.append(prefix);
            else if (!stale.contains(prefix))
                stale.append(prefix);
        }
        if (stale.isEmpty())
            return;
        // A login starts in its home folder, where GNU Parallel makes its work folders;
        // this computer's jobs make theirs in $HOME, where this cleaning starts.
        QString script = QStringLiteral("rm -rf --");
        for (const QString& prefix : stale)
            script += u' ' + shellQuoted(QStringLiteral(".parallel/tmp/") + prefix + u'-') +
                      QStringLiteral("[0-9]*");
        ChildProcess child;
        if (!child.start(parallel,
                         QStringList{QStringLiteral("--nonall"), QStringLiteral("--timeout"),
                                     QString::number(kHostCheckSeconds),
                                     QStringLiteral("--sshloginfile"), m_hostFile} +
                             sshTimeLimits() + QStringList{script},
                         QDir::homePath()))
            return;
        QEventLoop loop;
        ChildWatch watch(child);
        const auto drop = [](const QByteArray&) {};
        QObject::connect(&watch, &ChildWatch::readable, &loop,
                         [&] { child.readAvailable(drop, kReadChunk, kReadBurst); });
        QObject::connect(&watch, &ChildWatch::ended, &loop, &QEventLoop::quit);
        loop.exec();
        if (child.exitCode() != 0 || m_usable.size() < m_hosts.size())
            return;
        QSaveFile kept(records);
        const QByteArray text =
            running.isEmpty() ? QByteArray() : running.join(u'\n').toUtf8() + '\n';
        if (kept.open(QIODevice::WriteOnly) && kept.write(text) == text.size())
            kept.commit();
    }

    void rememberWorkFolders(pid_t pid) {
        QFile records(m_runFolder + QStringLiteral("/work-folders"));
        if (records.open(QIODevice::WriteOnly | QIODevice::Append))
            records.write(workFolderPrefix(pid).toUtf8() + '\n');
    }

    // The files decide what is done: a planned output that is there, ours and whole is done
    // whatever the job log says (a job that ended while no quorvane-cli watched), and one that
    // is not is converted again (a deleted output, a return that never came). A converted file
    // that came back but was never given its name gets it now. Returns whether the files told
    // more than the job log; nothing when interrupted.
    std::optional<bool> settleFromFiles() {
        const QFileInfo plan(m_request.planPath);
        const std::optional<QDateTime> planWritten =
            plan.exists() ? std::optional<QDateTime>(plan.lastModified()) : std::nullopt;
        QList<QPair<QString, QString>> pairs;
        QList<qsizetype> which;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const QString returned = returnPlace(m_lines.at(i), i + 1).output();
            const QString output = absolute(m_lines.at(i).output);
            // What waits in our own hidden folder is ours.
            const QString candidate = anythingAt(returned) ? returned : output;
            if (candidate == output && !PlanLineDone::mayBeDone(m_lines.at(i), planWritten))
                continue;
            pairs.append({absolute(m_lines.at(i).input), candidate});
            which.append(i);
        }
        std::optional<QList<bool>> whole;
        if (!pairs.isEmpty()) {
            whole = wholeOutputs(m_request.app->probeSettings(), pairs, m_interrupt);
            if (!whole)
                return std::nullopt;
        }
        QSet<qsizetype> redo;
        QList<qsizetype> done;
        bool told = false;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const qsizetype seq = i + 1;
            const qsizetype at = which.indexOf(i);
            bool isWhole = at >= 0 && whole->at(at);
            const ReturnPlace place = returnPlace(m_lines.at(i), seq);
            if (at >= 0 && !isWhole && pairs.at(at).second != place.output())
                // Ours but cut short (its host lost mid-write, its disk full): made again.
                QFile::remove(pairs.at(at).second);
            if (at >= 0 && pairs.at(at).second == place.output()) {
                if (isWhole) {
                    const QString reason = placeReturned(m_lines.at(i), place, m_inputs);
                    if (!reason.isEmpty()) {
                        err(statusLine(m_lines.at(i), FileOutcome::Kind::Failed));
                        err(QStringLiteral("  ") + VisibleText::shown(reason));
                        isWhole = false;
                    }
                } else {
                    // Cut short on its way back: it comes again from the conversion.
                    QFile::remove(place.output());
                }
                tidyReturnPlace(place);
            }
            const JobLog::Entry entry = m_jobLog.entries().value(seq, JobLog::Entry{{}, -1, 0});
            const bool logged =
                m_jobLog.entries().contains(seq) && entry.exitStatus == 0 && entry.signal == 0;
            if (isWhole) {
                m_kinds[i] = FileOutcome::Kind::Done;
                if (!logged) {
                    done.append(seq);
                    told = true;
                }
            } else if (logged || m_kinds.at(i) == FileOutcome::Kind::Done) {
                m_kinds[i] = FileOutcome::Kind::Skipped;
                redo.insert(seq);
            }
        }
        if (const Outcome written = m_jobLog.rewrite(redo, done); !written)
            err(QCoreApplication::translate("quorvane-cli", "Can't write the job log \"%1\": %2.")
                    .arg(VisibleText::shown(m_jobLog.path()), written.reason()));
        return told;
    }

    // GNU Parallel's runs: the first runs every job not done; then the jobs whose converted
    // file did not come back run again, on the other hosts.
    void runRounds(const QString& parallel, const QStringList& jobs) {
        for (int round = 1;; ++round) {
            runParallel(parallel, jobs, round == 1);
            if (m_stopping || m_lostReturns.isEmpty())
                return;
            QList<HostLogin> hosts = m_usable;
            hosts.removeIf([this](const HostLogin& host) {
                return m_lostReturnHosts.contains(host.login.simplified());
            });
            const QList<qsizetype> lost = m_lostReturns.keys();
            if (hosts.isEmpty() || round >= kMostTries || !writeHostFile(hosts) ||
                !m_jobLog.rewrite(QSet<qsizetype>(lost.cbegin(), lost.cend()), {})) {
                failLostReturns();
                return;
            }
            m_usable = hosts;
            m_lostReturns.clear();
        }
    }

    // firstRound: failed jobs of earlier runs run again; later rounds run only the jobs taken
    // out of the job log.
    void runParallel(const QString& parallel, const QStringList& jobArguments, bool firstRound) {
        QStringList arguments = {QStringLiteral("--sshloginfile"),
                                 m_hostFile,
                                 QStringLiteral("--joblog"),
                                 m_jobLog.path(),
                                 firstRound ? QStringLiteral("--resume-failed")
                                            : QStringLiteral("--resume"),
                                 QStringLiteral("--null")};
        // A job whose host failed or went away runs again on another one (GNU Parallel never
        // tries a job twice on one host while there are others).
        if (m_usable.size() > 1)
            arguments += {QStringLiteral("--retries"),
                          QString::number(std::min<qsizetype>(m_usable.size(), kMostTries))};
        arguments += sshTimeLimits();
        arguments += jobArguments;
        ChildProcess child;
        if (const Outcome started = child.start(parallel, arguments, QString()); !started) {
            err(parallelNotStartedText(started.reason()));
            return;
        }
        if (m_transfer)
            rememberWorkFolders(child.pid());
        // GNU Parallel ends its running jobs, remote ones included, on SIGINT; on SIGTERM it
        // would wait for them.
        m_interrupt.setHandler([&child, this] {
            m_stopping = true;
            child.sendSignal(SIGINT);
        });
        QByteArray pending;
        const auto relay = [&pending](const QByteArray& chunk) {
            pending += chunk;
            const qsizetype end = pending.lastIndexOf('\n');
            if (end >= 0) {
                put(withoutCarriageReturns(pending.left(end + 1)));
                pending.remove(0, end + 1);
            }
        };
        const auto readJobLog = [this] {
            for (const qsizetype seq : m_jobLog.readNew())
                jobEnded(seq, true);
        };
        QEventLoop loop;
        ChildWatch watch(child);
        QObject::connect(&watch, &ChildWatch::readable, &loop,
                         [&] { child.readAvailable(relay, kReadChunk, kReadBurst); });
        QObject::connect(&watch, &ChildWatch::ended, &loop, &QEventLoop::quit);
        QTimer jobLogLook;
        jobLogLook.setInterval(kJobLogLookMs);
        QObject::connect(&jobLogLook, &QTimer::timeout, &loop, readJobLog);
        jobLogLook.start();
        loop.exec();
        jobLogLook.stop();
        child.readAvailable(relay, kReadChunk, kReadBurst);
        readJobLog();
        if (!pending.isEmpty())
            put(withoutCarriageReturns(pending) + '\n');
        m_interrupt.setHandler({});
        m_parallelStatus = child.exitCode();
    }

    void jobEnded(qsizetype seq, bool now) {
        if (seq < 1 || seq > m_lines.size())
            return;
        const PlanLine& line = m_lines.at(seq - 1);
        const JobLog::Entry entry = m_jobLog.entries().value(seq);
        if (now)
            m_hostsInUse.insert(hostName(entry.login));
        FileOutcome::Kind kind = FileOutcome::Kind::Failed;
        QString reason;
        bool placing = false; // a returned output is given its name now
        const ReturnPlace place = returnPlace(line, seq);
        if (entry.exitStatus == 0 && now && m_transfer && entry.login != QStringLiteral(":") &&
            !anythingAt(place.output())) {
            // The job ended well there, but its file was not copied back (the host went away
            // meanwhile): not converted until it is here.
            m_lostReturns.insert(seq, hostName(entry.login));
            m_lostReturnHosts.insert(entry.login.simplified());
            m_kinds[seq - 1] = FileOutcome::Kind::Skipped;
            err(QCoreApplication::translate(
                    "quorvane-cli", "The converted %1 did not come back from host %2, and is not "
                                    "counted as converted.")
                    .arg(VisibleText::shown(QFileInfo(line.input).fileName()),
                         VisibleText::shown(hostName(entry.login))));
            tidyReturnPlace(place);
            return;
        }
        if (entry.exitStatus == 0) {
            kind = FileOutcome::Kind::Done;
            if (m_transfer || anythingAt(place.output())) {
                // Placed by the run that converted it, unless that run stopped first.
                placing = now || anythingAt(place.output());
                if (placing)
                    reason = placeReturned(line, place, m_inputs);
                tidyReturnPlace(place);
                if (!reason.isEmpty())
                    kind = FileOutcome::Kind::Failed;
            }
        } else if (m_stopping && (entry.exitStatus == kKilledStatus || entry.signal != 0 ||
                                  entry.exitStatus > 128)) {
            kind = FileOutcome::Kind::Aborted;
        } else if (entry.exitStatus != 1) {
            // Status 1: the job said itself why its file failed.
            reason =
                entry.exitStatus == kSshFailed
                    ? QCoreApplication::translate(
                          "quorvane-cli",
                          "The host could not be reached or the connection was lost (ssh "
                          "ended with status 255).")
                : entry.signal != 0
                    ? QCoreApplication::translate("quorvane-cli", "The job was ended by signal %1.")
                          .arg(entry.signal)
                    : QCoreApplication::translate("quorvane-cli", "The job ended with status %1.")
                          .arg(entry.exitStatus);
        }
        m_kinds[seq - 1] = kind;
        if ((now || placing) && !reason.isEmpty()) {
            err(statusLine(line, kind));
            err(QStringLiteral("  ") + VisibleText::shown(reason));
            err(QCoreApplication::translate("quorvane-cli", "  on host %1")
                    .arg(VisibleText::shown(hostName(entry.login))));
        }
        if (now) {
            QStringList hosts(m_hostsInUse.cbegin(), m_hostsInUse.cend());
            hosts.sort();
            err(QCoreApplication::translate("quorvane-cli",
                                            "%1 of %n file(s) done \u00b7 hosts in use: %2",
                                            nullptr, m_fileCount)
                    .arg(doneCount())
                    .arg(VisibleText::shown(hosts.join(QStringLiteral(", ")))));
        }
    }

    void failLostReturns() {
        for (auto it = m_lostReturns.cbegin(); it != m_lostReturns.cend(); ++it) {
            m_kinds[it.key() - 1] = FileOutcome::Kind::Failed;
            err(statusLine(m_lines.at(it.key() - 1), FileOutcome::Kind::Failed));
            err(QStringLiteral("  ") +
                QCoreApplication::translate("quorvane-cli",
                                            "The converted file could not be copied back."));
            err(QCoreApplication::translate("quorvane-cli", "  on host %1")
                    .arg(VisibleText::shown(it.value())));
        }
        m_lostReturns.clear();
    }

    qsizetype doneCount() const {
        return std::count(m_kinds.cbegin(), m_kinds.cend(), FileOutcome::Kind::Done);
    }

    int finish(qsizetype rejected) {
        BatchResult result;
        result.started = true;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            FileOutcome outcome;
            auto video = std::make_shared<VideoInfo>();
            video->filePath = absolute(m_lines.at(i).input);
            outcome.video = video;
            outcome.kind = m_kinds.at(i);
            outcome.outputPath = absolute(m_lines.at(i).output);
            result.files.append(outcome);
        }
        if (m_stopping) {
            result.aborted = true;
            err(QCoreApplication::translate("Conversion", "The convert process aborted by user."));
        } else if (m_parallelStatus == kSshFailed || m_parallelStatus < 0) {
            err(QCoreApplication::translate("quorvane-cli", "GNU Parallel ended with status %1.")
                    .arg(m_parallelStatus));
        }
        err(batchSummary(result, rejected));
        if (m_stopping)
            return 128 + m_interrupt.signal();
        return result.allDone() && rejected == 0 ? 0 : 1;
    }

    const HostsRequest& m_request;
    QList<PlanLine> m_lines;
    QList<HostLogin> m_hosts;
    InterruptWatcher& m_interrupt;
    QString m_runFolder;
    JobLog m_jobLog;
    BatchInputs m_inputs;
    QList<FileOutcome::Kind> m_kinds;
    int m_fileCount = 0; // for the texts that count files (lupdate misses a cast in the call)
    QSet<QString> m_hostsInUse;
    QList<HostLogin> m_usable; // the hosts that take part now
    QString m_hostFile;        // theirs, for GNU Parallel
    // Jobs whose converted file did not come back, with their host's name, and those hosts.
    QMap<qsizetype, QString> m_lostReturns;
    QSet<QString> m_lostReturnHosts;
    bool m_transfer = false;
    bool m_stopping = false;
    int m_parallelStatus = 0;
};

} // namespace

int runOnHosts(const HostsRequest& request, InterruptWatcher& interrupt) {
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    if (parallel.isEmpty()) {
        err(QCoreApplication::translate(
            "quorvane-cli",
            "--hosts runs the files through GNU Parallel, which is not installed (Debian "
            "package \"parallel\")."));
        return kBadUsage;
    }
    Result<QList<HostLogin>> hosts = readHostFile(request.hostFile);
    if (!hosts) {
        err(QCoreApplication::translate("quorvane-cli", "Can't read the host file \"%1\": %2.")
                .arg(VisibleText::shown(request.hostFile), hosts.reason()));
        return kBadUsage;
    }
    qsizetype rejected = 0;
    int status = 0;
    std::optional<QList<PlanLine>> lines = takePlan(request, interrupt, &rejected, &status);
    if (!lines)
        return status;
    if (lines->isEmpty()) {
        err(batchSummary(BatchResult(), rejected));
        return 1;
    }
    // This computer's jobs (":") run this very program.
    qputenv("PATH",
            QFile::encodeName(QCoreApplication::applicationDirPath()) + ':' + qgetenv("PATH"));
    // A host's job starts in another folder: every name it gets is whole.
    for (PlanLine& line : *lines) {
        line.input = absolute(line.input);
        line.output = absolute(line.output);
    }
    HostsRequest absoluteRequest = request;
    // GNU Parallel runs from this folder too, but the job log's name must not depend on it.
    absoluteRequest.planPath = absolute(request.planPath);
    absoluteRequest.hostFile = absolute(request.hostFile);
    HostsBatch batch(absoluteRequest, std::move(*lines), std::move(*hosts), interrupt);
    return batch.run(parallel, rejected);
}
