// quorvane-cli --hosts through GNU Parallel and a real OpenSSH server on 127.0.0.1: hostA is a
// good host, hostB one whose FFmpeg fails every conversion, hostC one without quorvane-cli; ":"
// is this computer.
#include "support/CliProgramFolder.h"
#include "support/Clips.h"
#include "support/MediaCheck.h"
#include "support/SshServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

struct JobLogLine {
    QString host;
    qint64 sent = 0;
    qint64 received = 0;
    int status = 0;
};

class HostsCli : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("parallel")).isEmpty())
            GTEST_SKIP() << "GNU Parallel is not installed";
        program = std::make_unique<CliProgramFolder>(path(QStringLiteral("program")),
                                                     CliProgramFolder::Encoder::Real);
        const QString broken = path(QStringLiteral("broken"));
        QDir().mkpath(broken);
        write(broken + QStringLiteral("/ffmpeg"),
              "#!/bin/sh\necho 'this host cannot encode' >&2\nexit 1\n");
        QFile::setPermissions(broken + QStringLiteral("/ffmpeg"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString system = QStringLiteral("/usr/bin:/bin");
        const QString folder = QDir(program->folder()).absolutePath();
        QDir().mkpath(path(QStringLiteral("ssh")));
        server = std::make_unique<SshServer>(
            path(QStringLiteral("ssh")),
            QStringList{folder + u':' + system, broken + u':' + folder + u':' + system, system});
        if (!server->start()) {
            // Without privileges sshd cannot run; where the tests run as root it must.
            if (::geteuid() == 0)
                FAIL() << "sshd could not start: " << server->problem().toStdString();
            GTEST_SKIP() << "sshd could not start here (" << server->problem().toStdString()
                         << "): the tests of --hosts are skipped";
        }
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A host file of the logins, one job at a time on each.
    QString hostFile(const QString& name, const QStringList& logins) const {
        const QString file = path(name);
        write(file,
              (QStringLiteral("# test hosts\n1/") + logins.join(QStringLiteral("\n1/")) + u'\n')
                  .toUtf8());
        return file;
    }
    QStringList makeClips(const QString& folder, int count, double seconds, const QString& size) {
        QDir().mkpath(folder);
        QStringList files;
        for (int i = 1; i <= count; ++i) {
            files.append(folder + QStringLiteral("/clip %1.mp4").arg(i));
            if (!clips::makeClip(files.last(), seconds, size))
                ADD_FAILURE() << "no clip";
        }
        return files;
    }
    QStringList batch(const QString& plan, const QString& out, const QStringList& files) const {
        return QStringList{QStringLiteral("--plan"),
                           plan,
                           QStringLiteral("--destination"),
                           QStringLiteral("Test Player"),
                           QStringLiteral("--preset"),
                           QStringLiteral("Small"),
                           QStringLiteral("--output"),
                           out,
                           QStringLiteral("--")} +
               files;
    }
    static QList<JobLogLine> jobLog(const QString& plan) {
        QFile file(plan + QStringLiteral(".run/joblog"));
        QList<JobLogLine> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() < 8 || fields.at(0) == "Seq")
                continue;
            lines.append({QString::fromUtf8(fields.at(1)), fields.at(4).trimmed().toLongLong(),
                          fields.at(5).trimmed().toLongLong(), fields.at(6).toInt()});
        }
        return lines;
    }
    // Every output of files in out plays, under its own name; nothing else is there but the log.
    static void expectConverted(const QString& out, const QStringList& files) {
        for (const QString& file : files) {
            const QString output =
                out + u'/' + QFileInfo(file).completeBaseName() + QStringLiteral(".mp4");
            EXPECT_TRUE(media::inspect(output).readable) << output.toStdString();
        }
        EXPECT_EQ(
            QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
            files.size() + 1)
            << QDir(out)
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                   .join(u' ')
                   .toStdString();
    }
    static bool serverRuns(const SshServer& server, const QString& command) {
        for (const auto& process : server.processes())
            if (process.second == command)
                return true;
        return false;
    }
    // Whether a process of this machine still works on a file of folder.
    static bool anyProcessWorksIn(const QString& folder) {
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile cmdline(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(folder.toUtf8()))
                return true;
        }
        return false;
    }

    QTemporaryDir dir;
    std::unique_ptr<CliProgramFolder> program;
    std::unique_ptr<SshServer> server;
};

} // namespace

TEST_F(HostsCli, ConvertsInSharedFoldersOrByCopiesAndWhatFailsOnOneHostRunsOnAnother) {
    const QStringList files =
        makeClips(path(QStringLiteral("in")), 5, 1.0, QStringLiteral("160x120"));
    const QString hosts = hostFile(QStringLiteral("hosts"),
                                   {server->login(0), server->login(1), QStringLiteral(":")});

    const QString shared = path(QStringLiteral("shared"));
    const auto r = program->run(QStringList{QStringLiteral("--hosts"), hosts} +
                                batch(path(QStringLiteral("shared.plan")), shared, files));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("in the folders they share")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("All files converted."));
    expectConverted(shared, files);
    QList<JobLogLine> jobs = jobLog(path(QStringLiteral("shared.plan")));
    ASSERT_EQ(jobs.size(), files.size());
    bool onHostA = false;
    for (const JobLogLine& job : jobs) {
        EXPECT_EQ(job.status, 0);
        // hostB's conversions failed and ran again elsewhere.
        EXPECT_FALSE(job.host.endsWith(QStringLiteral(" hostB")));
        onHostA = onHostA || job.host.endsWith(QStringLiteral(" hostA"));
    }
    EXPECT_TRUE(onHostA);

    const QString copied = path(QStringLiteral("copied"));
    const auto t =
        program->run(QStringList{QStringLiteral("--hosts"), hosts, QStringLiteral("--transfer")} +
                     batch(path(QStringLiteral("copied.plan")), copied, files));
    EXPECT_EQ(t.exitCode, 0) << t.err.toStdString();
    EXPECT_TRUE(t.err.contains("each copied to its host and back")) << t.err.toStdString();
    expectConverted(copied, files);
    jobs = jobLog(path(QStringLiteral("copied.plan")));
    ASSERT_EQ(jobs.size(), files.size());
    for (const JobLogLine& job : jobs) {
        if (job.host.endsWith(QStringLiteral(" hostA"))) {
            EXPECT_GT(job.sent, 0);
            EXPECT_GT(job.received, 0);
        }
    }
    // Each file's records, written where it was converted, are in the one log.
    QFile log(copied + QStringLiteral("/log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // A conversion that failed on hostB and ran again elsewhere keeps its records too.
    EXPECT_GE(log.readAll().count(" -vcodec "), files.size());
}

TEST_F(HostsCli, NamesEveryHostThatCannotTakePartBeforeConvertingAnything) {
    const QStringList files = {clips::sharedClip()};
    const QString hosts =
        hostFile(QStringLiteral("hosts"),
                 {server->login(0), server->login(2),
                  QStringLiteral("ssh -F %1/ssh/ssh_config hostZ").arg(dir.path())});
    const QString out = path(QStringLiteral("out"));
    const auto r = program->run(QStringList{QStringLiteral("--hosts"), hosts} +
                                batch(path(QStringLiteral("p.plan")), out, files));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("Host hostC has no quorvane-cli")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Host hostZ cannot be reached")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("hostA"));
    EXPECT_TRUE(r.err.contains("Nothing was converted."));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A file that fails wherever it runs is reported with its host.
    const QString broken = path(QStringLiteral("broken.mp4"));
    ASSERT_TRUE(QFile::copy(clips::sharedClip(), broken));
    const QString plan = path(QStringLiteral("broken.plan"));
    ASSERT_EQ(program->run(batch(plan, out, {broken})).exitCode, 0);
    write(broken, QByteArray(4096, 'x'));
    const QString good = hostFile(QStringLiteral("good"), {server->login(0), QStringLiteral(":")});
    const auto failed =
        program->run({QStringLiteral("--hosts"), good, QStringLiteral("--plan"), plan});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("Converting broken.mp4 ... Failed."))
        << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains("  on host hostA") ||
                failed.err.contains("  on host this computer (:)"))
        << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains("0 of 1 file converted, 1 failed."))
        << failed.err.toStdString();
}

TEST_F(HostsCli, AHostLostMidFileIsRunElsewhereAndAnInterruptedRunResumes) {
    const QStringList files =
        makeClips(path(QStringLiteral("in")), 3, 20.0, QStringLiteral("640x480"));
    const QString hosts =
        hostFile(QStringLiteral("hosts"), {server->login(0), QStringLiteral(":")});

    // The host goes away while its encoder runs.
    const QString lost = path(QStringLiteral("lost"));
    QProcess run;
    run.start(program->cli(), QStringList{QStringLiteral("--hosts"), hosts} +
                                  batch(path(QStringLiteral("lost.plan")), lost, files));
    ASSERT_TRUE(run.waitForStarted());
    const QDeadlineTimer encoding(60000);
    while (!serverRuns(*server, QStringLiteral("ffmpeg")) && !encoding.hasExpired() &&
           run.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(serverRuns(*server, QStringLiteral("ffmpeg")))
        << run.readAllStandardError().toStdString();
    server->stop();
    ASSERT_TRUE(run.waitForFinished(180000));
    const QByteArray said = run.readAllStandardError();
    EXPECT_EQ(run.exitCode(), 0) << said.toStdString();
    expectConverted(lost, files);

    // Interrupted while encoders run here and there: none is left; the next run of the plan
    // converts only what did not finish, each under its planned name.
    ASSERT_TRUE(server->start()) << server->problem().toStdString();
    const QString resumed = path(QStringLiteral("resumed"));
    const QString plan = path(QStringLiteral("resumed.plan"));
    run.start(program->cli(),
              QStringList{QStringLiteral("--hosts"), hosts} + batch(plan, resumed, files));
    ASSERT_TRUE(run.waitForStarted());
    const QDeadlineTimer started(60000);
    while (!serverRuns(*server, QStringLiteral("ffmpeg")) && !started.hasExpired() &&
           run.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(serverRuns(*server, QStringLiteral("ffmpeg")));
    ::kill(static_cast<pid_t>(run.processId()), SIGINT);
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 130) << run.readAllStandardError().toStdString();
    const QDeadlineTimer ending(10000);
    while ((serverRuns(*server, QStringLiteral("ffmpeg")) || anyProcessWorksIn(resumed)) &&
           !ending.hasExpired())
        QThread::msleep(50);
    EXPECT_FALSE(serverRuns(*server, QStringLiteral("ffmpeg")));
    EXPECT_FALSE(anyProcessWorksIn(resumed));

    const auto again =
        program->run({QStringLiteral("--hosts"), hosts, QStringLiteral("--plan"), plan});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("All files converted.")) << again.err.toStdString();
    expectConverted(resumed, files);
}
