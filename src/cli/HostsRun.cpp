#include "cli/HostsRun.h"

#include "base/FileHelpers.h"
#include "base/FileIdentity.h"
#include "base/NumberedError.h"
#include "base/VisibleText.h"
#include "cli/HostCheck.h"
#include "cli/HostFile.h"
#include "cli/HostJobList.h"
#include "cli/InterruptWatcher.h"
#include "cli/JobLog.h"
#include "cli/PlanWriting.h"
#include "cli/ReturnedOutput.h"
#include "conversion/BatchInputs.h"
#include "conversion/BatchPlan.h"
#include "conversion/BatchResult.h"
#include "conversion/Conversion.h"
#include "platform/ChildProcess.h"
#include "platform/ChildWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QStandardPaths>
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

void put(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void err(const QString& line) {
    put((line + u'\n').toUtf8());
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
    QString error;
    if (!request.choice) {
        std::optional<QList<PlanLine>> lines = readPlanFile(request.planPath, &error);
        if (!lines)
            err(QCoreApplication::translate("quorvane-cli", "Can't read the plan \"%1\": %2.")
                    .arg(VisibleText::shown(request.planPath), error));
        return lines;
    }
    if (anythingAt(request.planPath)) {
        err(QCoreApplication::translate(
                "quorvane-cli",
                "The plan \"%1\" exists: give --hosts and --plan alone to run it again (only what "
                "did not finish), or another name for a new plan.")
                .arg(VisibleText::shown(request.planPath)));
        return std::nullopt;
    }
    std::optional<QList<PlanLine>> lines =
        planFiles(request.files, *request.choice, request.overwrite, interrupt, rejected);
    if (!lines) {
        *status = 128 + interrupt.signal();
        return std::nullopt;
    }
    if (!writePlanFile(request.planPath, *lines, &error)) {
        err(QCoreApplication::translate("quorvane-cli", "Can't write the plan \"%1\": %2.")
                .arg(VisibleText::shown(request.planPath), error));
        return std::nullopt;
    }
    return lines;
}

// One batch of a plan's files on the hosts, from the check of the hosts to the summary.
class HostsBatch {
  public:
    HostsBatch(const HostsRequest& request, QList<PlanLine> lines, QList<HostLogin> hosts,
               InterruptWatcher& interrupt)
        : m_request(request), m_lines(std::move(lines)), m_hosts(std::move(hosts)),
          m_interrupt(interrupt), m_runFolder(request.planPath + QStringLiteral(".run")),
          m_jobLog(m_runFolder + QStringLiteral("/joblog")) {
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
        const QString notice = Conversion::startBatch(folderOf(m_lines.first()), m_inputs);
        if (!notice.isEmpty())
            err(notice);
        // Jobs that ended in an earlier run of this plan are not run again.
        const QList<qsizetype> earlier = m_jobLog.readNew();
        for (const qsizetype seq : earlier)
            jobEnded(seq, false);
        if (!earlier.isEmpty())
            err(QCoreApplication::translate("quorvane-cli",
                                            "%1 of %n file(s) done in an earlier run of this plan.",
                                            nullptr, m_fileCount)
                    .arg(doneCount()));
        QString error;
        const std::optional<QStringList> jobs =
            writeHostJobs(m_runFolder, m_lines, m_transfer, &error);
        if (!jobs) {
            err(QCoreApplication::translate("quorvane-cli",
                                            "Can't write the run's job list in \"%1\": %2.")
                    .arg(VisibleText::shown(m_runFolder), error));
            return kBadUsage;
        }
        runParallel(parallel, *jobs);
        // A job stopped before its end leaves its emptied folder of returns.
        if (m_transfer)
            for (qsizetype i = 0; i < m_lines.size(); ++i)
                tidyReturnPlace(returnPlace(m_lines.at(i), i + 1));
        return finish(rejected);
    }

  private:
    int prepareFolders() {
        for (const PlanLine& line : m_lines) {
            const QString reason = FileHelpers::createFolder(folderOf(line));
            if (!reason.isEmpty()) {
                err(QCoreApplication::translate("quorvane-cli",
                                                "Can't create the output folder \"%1\": %2.")
                        .arg(VisibleText::shown(folderOf(line)), reason));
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
        if (!check.problems.isEmpty()) {
            for (const QString& problem : check.problems)
                err(problem);
            err(QCoreApplication::translate("quorvane-cli", "Nothing was converted."));
            return kBadUsage;
        }
        m_transfer = m_request.transfer || !check.shared;
        if (m_transfer && !check.withoutRsync.isEmpty()) {
            for (const QString& host : check.withoutRsync)
                err(QCoreApplication::translate(
                        "quorvane-cli",
                        "Host %1 has no rsync, which copies the files to the hosts and back.")
                        .arg(VisibleText::shown(host)));
            err(QCoreApplication::translate("quorvane-cli", "Nothing was converted."));
            return kBadUsage;
        }
        QStringList names;
        for (const HostLogin& host : m_hosts)
            names.append(VisibleText::shown(host.name));
        err((m_transfer ? QCoreApplication::translate(
                              "quorvane-cli", "%n file(s) on %1, each copied to its host and back.",
                              nullptr, m_fileCount)
                        : QCoreApplication::translate(
                              "quorvane-cli", "%n file(s) on %1, in the folders they share.",
                              nullptr, m_fileCount))
                .arg(names.join(QStringLiteral(", "))));
        return 0;
    }

    void runParallel(const QString& parallel, const QStringList& jobArguments) {
        QStringList arguments = {QStringLiteral("--sshloginfile"),  m_request.hostFile,
                                 QStringLiteral("--joblog"),        m_jobLog.path(),
                                 QStringLiteral("--resume-failed"), QStringLiteral("--null")};
        // A job whose host failed or went away runs again on another one (GNU Parallel never
        // tries a job twice on one host while there are others).
        if (m_hosts.size() > 1)
            arguments += {QStringLiteral("--retries"),
                          QString::number(std::min<qsizetype>(m_hosts.size(), kMostTries))};
        arguments += jobArguments;
        ChildProcess child;
        try {
            child.start(parallel, arguments, QString());
        } catch (const NumberedError& error) {
            err(QCoreApplication::translate("quorvane-cli", "GNU Parallel could not be started: %1")
                    .arg(error.description()));
            return;
        }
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
                put(pending.left(end + 1));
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
            put(pending + '\n');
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
        if (entry.exitStatus == 0) {
            kind = FileOutcome::Kind::Done;
            if (m_transfer || anythingAt(returnPlace(line, seq).output())) {
                const ReturnPlace place = returnPlace(line, seq);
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
    QString error;
    std::optional<QList<HostLogin>> hosts = readHostFile(request.hostFile, &error);
    if (!hosts) {
        err(QCoreApplication::translate("quorvane-cli", "Can't read the host file \"%1\": %2.")
                .arg(VisibleText::shown(request.hostFile), error));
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
