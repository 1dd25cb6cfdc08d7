// quorvane-cli --hosts through GNU Parallel and a real OpenSSH server on 127.0.0.1: hostA is a
// good host, hostB one whose FFmpeg fails every conversion, hostC one without quorvane-cli (its
// PATH has every program of the system's but that one, wherever the machine installed it),
// hostD one whose converted files never come back (its rsync refuses to send); ":" is this
// computer.
#include "base/FileIdentity.h"
#include "support/CliProgramFolder.h"
#include "support/Clips.h"
#include "support/MediaCheck.h"
#include "support/SshServer.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One row of GNU Parallel's job log as jobLog() reads it: the login that ran the job, the bytes
// copied to it and back, and the job's exit status. The tests use it to learn which host ended up
// with a file, which the messages of quorvane-cli do not tell them for files that convert.
struct JobLogLine {
    QString host;
    qint64 sent = 0;
    qint64 received = 0;
    int status = 0;
};

// Each test gets a fresh fixture, so folders, plans and server are its own. The tests pick hosts
// by index: login(0) is hostA, login(1) hostB, login(2) hostC and login(3) hostD, in the order of
// the PATH list that SetUp() hands to the server. A test makes clips and a host file, runs the
// program with the arguments of batch(), then checks exit code, messages, output folder and job
// log.
class HostsCli : public ::testing::Test {
  protected:
    // A skip or a fatal failure in here keeps the test body from running, so the tests may use
    // program and server without checking them for null.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("parallel")).isEmpty())
            GTEST_SKIP() << "GNU Parallel is not installed";
        program = std::make_unique<CliProgramFolder>(path(QStringLiteral("program")),
                                                     CliProgramFolder::Encoder::Real);
        // The stub answers to the name ffmpeg and exits with 1. It takes effect because its folder
        // stands first on hostB's PATH, ahead of the program folder and the system's folders.
        const QString broken = path(QStringLiteral("broken"));
        QDir().mkpath(broken);
        write(broken + QStringLiteral("/ffmpeg"),
              "#!/bin/sh\necho 'this host cannot encode' >&2\nexit 1\n");
        QFile::setPermissions(broken + QStringLiteral("/ffmpeg"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString system = QStringLiteral("/usr/bin:/bin");
        const QString folder = QDir(program->folder()).absolutePath();
        // The system's folders cannot simply be left off hostC's PATH, since the shell and the
        // other tools live there too. A folder of links replaces them, with names that start with
        // quorvane left out.
        const QString withoutCli = path(QStringLiteral("without-cli"));
        QDir().mkpath(withoutCli);
        // QFile::link() does not replace an existing name. A program found in both folders
        // therefore keeps its /usr/bin link, and where /bin is the same folder as /usr/bin the
        // second pass adds nothing.
        for (const QString& bin : {QStringLiteral("/usr/bin"), QStringLiteral("/bin")})
            for (const QFileInfo& entry : QDir(bin).entryInfoList(QDir::Files | QDir::System))
                if (!entry.fileName().startsWith(QStringLiteral("quorvane")))
                    QFile::link(entry.absoluteFilePath(), withoutCli + u'/' + entry.fileName());
        // The wrapper stands first on hostD's PATH and looks through its arguments for --sender.
        // Copies towards the host carry no such argument and go on to the real rsync, called by
        // its full path because the bare name would find this wrapper again.
        const QString noReturn = path(QStringLiteral("no-return"));
        QDir().mkpath(noReturn);
        // rsync sends from this side only for a return.
        write(noReturn + QStringLiteral("/rsync"),
              "#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = --sender ] && exit 12; done\n"
              "exec /usr/bin/rsync \"$@\"\n");
        QFile::setPermissions(noReturn + QStringLiteral("/rsync"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(path(QStringLiteral("ssh")));
        // The position in this list is the index that login() takes, so adding or moving an entry
        // changes which host the tests talk to. Within an entry the first folder holding a program
        // wins: hostB has broken, then folder, then the system's, and so runs the stub.
        server = std::make_unique<SshServer>(
            path(QStringLiteral("ssh")),
            QStringList{folder + u':' + system, broken + u':' + folder + u':' + system, withoutCli,
                        noReturn + u':' + folder + u':' + system});
        // The same failure is judged in two ways: as root the test fails, so that a broken setup
        // cannot pass as a row of skips, and for other users it is skipped.
        if (!server->start()) {
            // Without privileges sshd cannot run; where the tests run as root it must.
            if (::geteuid() == 0)
                FAIL() << "sshd could not start: " << server->problem().toStdString();
            GTEST_SKIP() << "sshd could not start here (" << server->problem().toStdString()
                         << "): the tests of --hosts are skipped";
        }
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // ASSERT_TRUE needs a function that returns void, and it leaves this helper alone: the caller
    // goes on after a failed open, with the test already marked as failed. The file is closed when
    // f goes out of scope, so a program started afterwards sees all its bytes.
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
    // The names run from "clip 1.mp4" and hold a space, so each path must survive the quoting
    // through GNU Parallel, ssh and the remote shell. ADD_FAILURE stands in for an assertion
    // because the function returns a value; the list comes back complete even if a clip could not
    // be made.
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
    // What follows "--" is taken as a file, so callers put --hosts and --transfer in front of this
    // list and never behind it. A later run of the same plan leaves this list out and passes
    // --plan alone, without naming the files again.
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
    // The log lies in a folder named after the plan: for p.plan it is p.plan.run/joblog. A log
    // that cannot be opened gives an empty list, which is why tests that need the rows compare
    // their number with the number of files first.
    static QList<JobLogLine> jobLog(const QString& plan) {
        QFile file(plan + QStringLiteral(".run/joblog"));
        QList<JobLogLine> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            // This drops the heading, whose first column is Seq, and the empty piece that split()
            // leaves after the last newline. In a row the columns are Seq, Host, Starttime,
            // JobRuntime, Send, Receive, Exitval, Signal and Command, so indexes 1, 4, 5 and 6 are
            // the ones kept. A tab inside the command only adds fields at the end.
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
        // Counting the entries catches what the loop above cannot: half-written files, hidden ones
        // included, and second copies under another name. Five clips must give six entries, the
        // outputs and log.txt. The folder must therefore serve one set of files only.
        EXPECT_EQ(
            QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
            files.size() + 1)
            << QDir(out)
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                   .join(u' ')
                   .toStdString();
    }
    // The name must match as a whole. The answer holds for one moment only, so the tests ask again
    // and again until a deadline.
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

    // Members are destroyed in reverse order, so the server and the program folder go before the
    // directory that holds their files. Keep dir first.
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
    // One row per file is demanded although some jobs run more than once: a retry must not add a
    // row, and the row that stays names the host of the last attempt.
    ASSERT_EQ(jobs.size(), files.size());
    bool onHostA = false;
    for (const JobLogLine& job : jobs) {
        EXPECT_EQ(job.status, 0);
        // hostB's conversions failed and ran again elsewhere.
        EXPECT_FALSE(job.host.endsWith(QStringLiteral(" hostB")));
        // The leading space is that of a login ending in its host name, such as "ssh ... hostA";
        // the login ":" cannot match. Without this check the test would also pass if this computer
        // had converted all the files by itself.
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
        // GNU Parallel copies nothing for ":", so the byte counts mean something on the remote
        // host's rows only.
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
    // A machine that takes the connection and never says a word.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in address is still 0 when bind() runs, which lets the kernel choose a free one.
    // getsockname() then writes the chosen port into the same structure, and the ssh configuration
    // below takes it from there.
    socklen_t size = sizeof(address);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
    // ssh's own settings set no time limit of any kind.
    const QString silentConfig = path(QStringLiteral("silent_config"));
    write(silentConfig,
          QStringLiteral("Host hostS\n  HostName 127.0.0.1\n  Port %1\n"
                         "  StrictHostKeyChecking no\n  UserKnownHostsFile /dev/null\n"
                         "  BatchMode yes\n")
              .arg(ntohs(address.sin_port))
              .toUtf8());
    const QString hostZ = QStringLiteral("ssh -F %1/ssh/ssh_config hostZ").arg(dir.path());
    const QString hostS = QStringLiteral("ssh -F %1 hostS").arg(silentConfig);

    const QStringList files = {clips::sharedClip()};
    // The order of the logins matters: the message about those not taking part is expected to name
    // hostC, hostZ and hostS in the order of this file.
    const QString hosts =
        hostFile(QStringLiteral("hosts"), {server->login(0), server->login(2), hostZ, hostS});
    const QString out = path(QStringLiteral("out"));
    const auto r = program->run(QStringList{QStringLiteral("--hosts"), hosts} +
                                batch(path(QStringLiteral("p.plan")), out, files));
    ::close(silent);
    // The hosts that can take part convert; the others are named.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Host hostC has no quorvane-cli")) << r.err.toStdString();
    // With ssh's own words, which end in a carriage return.
    EXPECT_TRUE(r.err.contains("Host hostZ cannot be reached: ssh: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Host hostS did not answer within")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Not taking part: hostC, hostZ, hostS.")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("1 file on hostA, in the folders they share."))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains('\r'));
    EXPECT_TRUE(r.err.contains("All files converted.")) << r.err.toStdString();
    expectConverted(out, files);
    // A host's run made none of the window's folders.
    for (const QString& home : {TestHome::documents(), TestHome::home()})
        EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/Ostrelle Videos")))
            << home.toStdString();

    // Nothing is converted when no host can take part.
    const QString none = path(QStringLiteral("none"));
    const auto n =
        program->run(QStringList{QStringLiteral("--hosts"),
                                 hostFile(QStringLiteral("bad"), {server->login(2), hostZ})} +
                     batch(path(QStringLiteral("none.plan")), none, files));
    // Exit code 2 stands for a run in which no host could convert, unlike the 1 expected further
    // down when a host did try and the file failed.
    EXPECT_EQ(n.exitCode, 2);
    EXPECT_TRUE(n.err.contains("Host hostC has no quorvane-cli")) << n.err.toStdString();
    EXPECT_TRUE(n.err.contains("Host hostZ cannot be reached")) << n.err.toStdString();
    EXPECT_TRUE(n.err.contains("Nothing was converted."));
    EXPECT_FALSE(n.err.contains('\r'));
    // A folder that was never made lists as empty too, so the check holds whether or not the run
    // created it.
    EXPECT_TRUE(QDir(none).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A file that fails wherever it runs is reported with its host.
    const QString broken = path(QStringLiteral("broken.mp4"));
    ASSERT_TRUE(QFile::copy(clips::sharedClip(), broken));
    const QString plan = path(QStringLiteral("broken.plan"));
    // The clip has to be whole for this first call, which must end with 0. Its bytes are replaced
    // only afterwards, so that the run with hosts starts from an accepted plan and fails at the
    // conversion itself.
    ASSERT_EQ(program->run(batch(plan, out, {broken})).exitCode, 0);
    write(broken, QByteArray(4096, 'x'));
    const QString good = hostFile(QStringLiteral("good"), {server->login(0), QStringLiteral(":")});
    const auto failed =
        program->run({QStringLiteral("--hosts"), good, QStringLiteral("--plan"), plan});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("Converting broken.mp4 ... Failed."))
        << failed.err.toStdString();
    // Both hosts may try the file and either can be the last, so both names are accepted.
    EXPECT_TRUE(failed.err.contains("  on host hostA") ||
                failed.err.contains("  on host this computer (:)"))
        << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains("0 of 1 file converted, 1 failed."))
        << failed.err.toStdString();
}

TEST_F(HostsCli, AHostLostMidFileIsRunElsewhereAndAnInterruptedRunResumes) {
    // Clips of 20 seconds keep an encoder busy long enough for the polling below to see it and to
    // act while it still runs.
    const QStringList files =
        makeClips(path(QStringLiteral("in")), 3, 20.0, QStringLiteral("640x480"));
    const QString hosts =
        hostFile(QStringLiteral("hosts"), {server->login(0), QStringLiteral(":")});

    // The host goes away while its encoder runs.
    const QString lost = path(QStringLiteral("lost"));
    // program->run() returns only when the program has ended. A QProcess leaves the test free to
    // stop the server or send a signal in the middle of the run.
    QProcess run;
    run.start(program->cli(), QStringList{QStringLiteral("--hosts"), hosts} +
                                  batch(path(QStringLiteral("lost.plan")), lost, files));
    ASSERT_TRUE(run.waitForStarted());
    const QDeadlineTimer encoding(60000);
    // The loop ends when the encoder is seen, when a minute has passed or when the program has
    // ended early. The assertion after it tells the first case from the other two and shows what
    // the program said.
    while (!serverRuns(*server, QStringLiteral("ffmpeg")) && !encoding.hasExpired() &&
           run.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(serverRuns(*server, QStringLiteral("ffmpeg")))
        << run.readAllStandardError().toStdString();
    server->stop();
    // With the server gone, this computer has to convert all that is left in its single slot,
    // hence the three minutes.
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
    // The signal that follows goes to the process id of quorvane-cli alone, not to a process group
    // as Ctrl+C in a terminal would. Ending the encoders, on the remote host as well, is thus left
    // to the program.
    ASSERT_TRUE(serverRuns(*server, QStringLiteral("ffmpeg")));
    ::kill(static_cast<pid_t>(run.processId()), SIGINT);
    ASSERT_TRUE(run.waitForFinished(60000));
    // 130 is 128 plus 2, the number of SIGINT. It is an ordinary exit code, so the program has to
    // catch the signal and leave by itself; a process that dies of the signal would not report it
    // here.
    EXPECT_EQ(run.exitCode(), 130) << run.readAllStandardError().toStdString();
    const QDeadlineTimer ending(10000);
    // Two questions are needed: the first covers encoders under the server, the second those this
    // computer runs for ":", which are known by the output folder on their command line.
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

TEST_F(HostsCli, AFileWhoseReturnFailsIsNeverCalledConvertedAndRunsElsewhere) {
    const QStringList files =
        makeClips(path(QStringLiteral("in")), 3, 1.0, QStringLiteral("160x120"));
    // hostD alone: every conversion ends well there and none comes back.
    const QString plan = path(QStringLiteral("lost.plan"));
    const QString out = path(QStringLiteral("lost"));
    const auto lost = program->run(QStringList{QStringLiteral("--hosts"),
                                               hostFile(QStringLiteral("d"), {server->login(3)}),
                                               QStringLiteral("--transfer")} +
                                   batch(plan, out, files));
    EXPECT_EQ(lost.exitCode, 1) << lost.err.toStdString();
    EXPECT_TRUE(lost.err.contains("The converted clip 1.mp4 did not come back from host hostD, "
                                  "and is not counted as converted."))
        << lost.err.toStdString();
    EXPECT_TRUE(lost.err.contains("The converted file could not be copied back."))
        << lost.err.toStdString();
    EXPECT_TRUE(lost.err.contains("0 of 3 files converted, 3 failed.")) << lost.err.toStdString();
    // The inputs are .mp4 files already, so input and output share a file name and fileName()
    // gives the name to look for. A missing return must not leave a partial file there either.
    for (const QString& file : files)
        EXPECT_FALSE(QFileInfo::exists(out + u'/' + QFileInfo(file).fileName()));

    // Run again with a host that returns them: what is missing is converted, whatever the job
    // log said of the first run.
    const QString both = hostFile(QStringLiteral("both"), {server->login(3), server->login(0)});
    const auto again =
        program->run({QStringLiteral("--hosts"), both, QStringLiteral("--plan"), plan});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("All files converted.")) << again.err.toStdString();
    expectConverted(out, files);

    // Within one run, a file that did not come back runs again on another host.
    const QString mixed = path(QStringLiteral("mixed"));
    const auto r =
        program->run(QStringList{QStringLiteral("--hosts"), both, QStringLiteral("--transfer")} +
                     batch(path(QStringLiteral("mixed.plan")), mixed, files));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("All files converted.")) << r.err.toStdString();
    // An attempt whose file did not come back is not the end of that file while another host can
    // still take it, so it must not be announced as a failure.
    EXPECT_FALSE(r.err.contains("Failed")) << r.err.toStdString();
    expectConverted(mixed, files);
    // hostD may have tried a file first, but the row that remains has to name the host that
    // returned it.
    for (const JobLogLine& job : jobLog(path(QStringLiteral("mixed.plan"))))
        EXPECT_TRUE(job.host.endsWith(QStringLiteral(" hostA"))) << job.host.toStdString();
}

TEST_F(HostsCli, AResumeDecidesFromTheFilesAfterAKillOrADeletedOutput) {
    const QStringList files =
        makeClips(path(QStringLiteral("in")), 3, 20.0, QStringLiteral("640x480"));
    const QString hosts =
        hostFile(QStringLiteral("hosts"), {server->login(0), QStringLiteral(":")});
    // Declared outside the loop because the checks after it go on with the folder and plan of the
    // last mode, "transfer".
    QString out;
    QString plan;
    // quorvane-cli killed while encoders run here and there: the jobs go on without it, writing
    // into the shared folder or copying their files back.
    for (const QString& mode : {QStringLiteral("shared"), QStringLiteral("transfer")}) {
        SCOPED_TRACE(mode.toStdString());
        out = path(mode);
        plan = path(mode + QStringLiteral(".plan"));
        QStringList arguments = {QStringLiteral("--hosts"), hosts};
        if (mode == QStringLiteral("transfer"))
            arguments.append(QStringLiteral("--transfer"));
        QProcess run;
        run.start(program->cli(), arguments + batch(plan, out, files));
        ASSERT_TRUE(run.waitForStarted());
        const QDeadlineTimer encoding(60000);
        while (!serverRuns(*server, QStringLiteral("ffmpeg")) && !encoding.hasExpired() &&
               run.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(serverRuns(*server, QStringLiteral("ffmpeg")))
            << run.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
        ASSERT_TRUE(run.waitForFinished(60000));
        // SIGKILL cannot be caught, so the program had no chance to end its jobs. They are given
        // three minutes to run out, because a resume started earlier would meet files that are
        // still being written.
        const QDeadlineTimer ending(180000);
        while ((serverRuns(*server, QStringLiteral("ffmpeg")) || anyProcessWorksIn(out)) &&
               !ending.hasExpired())
            QThread::msleep(100);
        ASSERT_FALSE(anyProcessWorksIn(out));

        // What finished without it counts as done; the rest is converted.
        const auto resumed =
            program->run({QStringLiteral("--hosts"), hosts, QStringLiteral("--plan"), plan});
        EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
        EXPECT_TRUE(resumed.err.contains("All files converted.")) << resumed.err.toStdString();
        EXPECT_FALSE(resumed.err.contains("taken")) << resumed.err.toStdString();
        EXPECT_FALSE(resumed.err.contains("Failed")) << resumed.err.toStdString();
        expectConverted(out, files);
    }

    // A deleted output and one cut short are converted again; the whole one stays as it is.
    const QString deleted = out + QStringLiteral("/clip 1.mp4");
    const QString cut = out + QStringLiteral("/clip 2.mp4");
    const QString kept = out + QStringLiteral("/clip 3.mp4");
    ASSERT_TRUE(QFile::remove(deleted));
    // A third of the size, say 300000 of 900000 bytes, leaves a file that exists under the right
    // name but is not whole. A resume that only looked for the name would keep it.
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() / 3));
    // Taken before the resume and compared after it, to show that the file was left alone and not
    // converted once more to an equal result. Two empty values would compare equal as well, but
    // expectConverted() finds the file readable both before and after.
    const std::optional<FileIdentity> keptBefore = identityOf(kept);
    const auto again =
        program->run({QStringLiteral("--hosts"), hosts, QStringLiteral("--plan"), plan});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    // Of the three outputs clip 1 is gone and clip 2 is cut, which leaves clip 3 as the one
    // counted as done.
    EXPECT_TRUE(again.err.contains("1 of 3 files done in an earlier run of this plan."))
        << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("All files converted.")) << again.err.toStdString();
    expectConverted(out, files);
    EXPECT_EQ(identityOf(kept), keptBefore);
}

TEST_F(HostsCli, WhatAHostThatWentAwayLeftInItsWorkFolderIsCleanedAtTheNextRun) {
    const QString in = path(QStringLiteral("in"));
    QDir().mkpath(in);
    QStringList files;
    for (int i = 1; i <= 2; ++i) {
        // The process id is part of the name because the search below goes through work folders in
        // real home directories, where copies from another run of the tests may lie.
        files.append(in + QStringLiteral("/stranded-%1-%2.mp4").arg(::getpid()).arg(i));
        ASSERT_TRUE(clips::makeClip(files.last(), 20.0, QStringLiteral("640x480")));
    }
    // GNU Parallel's work folders: this computer's in $HOME, a login's where it starts (the
    // user's home of the system's user database).
    const auto strandedCopies = [&files] {
        qsizetype found = 0;
        for (const QString& home :
             {QDir::homePath(), QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_dir)}) {
            // A home without this folder gives an iterator with nothing in it, so the search needs
            // no check that GNU Parallel ever worked there.
            QDirIterator it(home + QStringLiteral("/.parallel/tmp"), QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                for (const QString& file : files)
                    if (it.next().endsWith(QFileInfo(file).fileName()))
                        ++found;
        }
        return found;
    };
    const QString hosts =
        hostFile(QStringLiteral("hosts"), {server->login(0), QStringLiteral(":")});
    const QString out = path(QStringLiteral("out"));
    const QString plan = path(QStringLiteral("p.plan"));
    QProcess run;
    // Only with --transfer is an input copied to the host, and that copy is what this test is
    // about; in the shared folders there would be nothing to strand.
    run.start(program->cli(),
              QStringList{QStringLiteral("--hosts"), hosts, QStringLiteral("--transfer")} +
                  batch(plan, out, files));
    ASSERT_TRUE(run.waitForStarted());
    const QDeadlineTimer encoding(60000);
    while (!serverRuns(*server, QStringLiteral("ffmpeg")) && !encoding.hasExpired() &&
           run.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(serverRuns(*server, QStringLiteral("ffmpeg")));
    // Stopping the server while its encoder runs takes away the connection over which the copy
    // would have been removed. The run itself still has to end well through this computer.
    server->stop();
    ASSERT_TRUE(run.waitForFinished(180000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    expectConverted(out, files);
    // The input's copy stays on the host that went away, unless the host went before it
    // could be seen there: then there is nothing to clean.
    if (strandedCopies() == 0)
        GTEST_SKIP() << "the host went away before its input's copy could be seen there";

    // The cleaning needs the host back under the login in the same host file.
    ASSERT_TRUE(server->start()) << server->problem().toStdString();
    // The outputs were already found whole, so this run has nothing left to convert. It must still
    // reach the host and clear its work folder, which shows that the cleaning does not depend on a
    // job being sent there.
    const auto again =
        program->run({QStringLiteral("--hosts"), hosts, QStringLiteral("--plan"), plan});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("All files converted.")) << again.err.toStdString();
    EXPECT_EQ(strandedCopies(), 0);
}
