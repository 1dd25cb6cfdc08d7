#include "support/CliProgramFolder.h"
#include "support/Clips.h"
#include "support/FakeEncoder.h"
#include "support/MediaCheck.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

class PlanCli : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { fakeEncoder::clearScripts(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The plan's lines for files, skipping the notes.
    static QStringList jobLines(const QString& plan) {
        QStringList jobs;
        for (const QString& line : QString::fromUtf8(read(plan)).split(u'\n'))
            if (!line.isEmpty() && !line.startsWith(u'#'))
                jobs.append(line);
        return jobs;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PlanCli, PlansUpFrontThenEachLineMakesExactlyItsNameAndNoOther) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString in = path(QStringLiteral("in"));
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));
    const QString clip = in + QStringLiteral("/a \"b\".mp4");
    const QString dashed = in + QStringLiteral("/-dash.mp4");
    ASSERT_TRUE(clips::makeClip(clip));
    ASSERT_TRUE(QFile::copy(clip, dashed));
    const QString junk = in + QStringLiteral("/junk.avi");
    write(junk, QByteArray(2048, 'j'));
    write(out + QStringLiteral("/a \"b\".mp4"), "someone's");
    const QString plan = path(QStringLiteral("batch.plan"));

    const auto planned = program.run(
        {QStringLiteral("--plan"), plan, QStringLiteral("--destination"),
         QStringLiteral("Test Player"), QStringLiteral("--preset"), QStringLiteral("Small"),
         QStringLiteral("--output"), out, QStringLiteral("--"), clip, junk, dashed});
    EXPECT_EQ(planned.exitCode, 1) << planned.err.toStdString(); // junk.avi left out
    EXPECT_TRUE(planned.err.contains("junk.avi"));
    const QStringList jobs = jobLines(plan);
    ASSERT_EQ(jobs.size(), 2) << read(plan).toStdString();
    EXPECT_TRUE(jobs[0].contains(QStringLiteral("output=\"") + out +
                                 QStringLiteral("/a \\\"b\\\"(new).mp4\"")));
    EXPECT_TRUE(
        jobs[1].contains(QStringLiteral("output=\"") + out + QStringLiteral("/-dash.mp4\"")));
    // Nothing converted, nothing logged.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("a \"b\".mp4")});

    const auto first = program.run({QStringLiteral("--run-job-from"), plan, QStringLiteral("1")});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QString made = out + QStringLiteral("/a \"b\"(new).mp4");
    EXPECT_TRUE(media::inspect(made).readable);
    EXPECT_EQ(read(out + QStringLiteral("/a \"b\".mp4")), "someone's");
    EXPECT_TRUE(read(out + QStringLiteral("/log.txt")).contains("(new).mp4"));

    // Run again, the name is taken: it fails and leaves the file alone.
    const QFileInfo before(made);
    const auto again = program.run({QStringLiteral("--run-job"), jobs[0]});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("is taken")) << again.err.toStdString();
    EXPECT_EQ(QFileInfo(made).lastModified(), before.lastModified());
    EXPECT_EQ(QDir(out).entryList({QStringLiteral("*.mp4")}, QDir::Files | QDir::Hidden).size(), 2);

    // Taken by someone between planning and running: never written over, never renamed on.
    write(out + QStringLiteral("/-dash.mp4"), "mine");
    const auto taken = program.run({QStringLiteral("--run-job-from"), plan, QStringLiteral("2")});
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_EQ(read(out + QStringLiteral("/-dash.mp4")), "mine");
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/-dash(new).mp4")));

    // A line that says overwrite replaces it, with the line's own preset on a host that has
    // neither its destination nor its preset.
    QString overwriting = jobs[1];
    overwriting.replace(QStringLiteral("overwrite=\"False\""), QStringLiteral("overwrite=\"True\""))
        .replace(QStringLiteral("destination=\"Test Player\""),
                 QStringLiteral("destination=\"Elsewhere\""))
        .replace(QStringLiteral("Name=\"Small\""), QStringLiteral("Name=\"Not here\""));
    const auto replaced = program.run({QStringLiteral("--run-job"), overwriting});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    const media::Inspection inspected = media::inspect(out + QStringLiteral("/-dash.mp4"));
    EXPECT_TRUE(inspected.readable);
    ASSERT_NE(inspected.first("video"), nullptr);
    EXPECT_EQ(inspected.first("video")->width, 160);
    // No staged file is left anywhere.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              4);
}

TEST_F(PlanCli, CtrlCWhileTheInputIsProbedConvertsNothing) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(
        {QStringLiteral("out"), QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n  Stream "
                                               "#0:0: Video: h264, yuv420p, 160x120\\n")});
    const QString input = path(QStringLiteral("a.avi"));
    write(input, QByteArray());
    const QString out = path(QStringLiteral("out"));
    const QString plan = path(QStringLiteral("batch.plan"));
    const auto planned = program.run(
        {QStringLiteral("--plan"), plan, QStringLiteral("--destination"),
         QStringLiteral("Test Player"), QStringLiteral("--preset"), QStringLiteral("Small"),
         QStringLiteral("--output"), out, QStringLiteral("--"), input});
    ASSERT_EQ(planned.exitCode, 0) << planned.err.toStdString();

    // The input now takes for ever to read; the encoder would say that it ran.
    const QString probing = path(QStringLiteral("probe running"));
    const QString encoded = path(QStringLiteral("encoder ran"));
    fakeEncoder::setProbeScript(
        {QStringLiteral("mark"), probing, QStringLiteral("sleep"), QStringLiteral("600000")});
    fakeEncoder::setConvertScript({QStringLiteral("mark"), encoded});
    for (const int signal : {SIGINT, SIGTERM}) {
        QFile::remove(probing);
        QProcess cli;
        cli.start(program.cli(), {QStringLiteral("--run-job-from"), plan, QStringLiteral("1")});
        ASSERT_TRUE(cli.waitForStarted());
        const QDeadlineTimer patience(60000);
        while (!QFileInfo(probing).size() && !patience.hasExpired() &&
               cli.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(QFileInfo(probing).size() > 0) << cli.readAllStandardError().toStdString();
        QFile marker(probing);
        ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
        const qint64 worker = marker.readAll().toLongLong();

        ::kill(static_cast<pid_t>(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(120000));
        EXPECT_EQ(cli.exitCode(), 128 + signal);
        EXPECT_TRUE(cli.readAllStandardError().contains("The convert process aborted by user."))
            << signal;
        EXPECT_FALSE(QFileInfo::exists(encoded)) << signal;
        EXPECT_TRUE(
            QDir(out).entryList({QStringLiteral("*.mp4")}, QDir::Files | QDir::Hidden).isEmpty())
            << signal;
        // The probe worker went with the probe (gone, or a zombie without a command line).
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(worker));
        EXPECT_TRUE(!commandLine.open(QIODevice::ReadOnly) || commandLine.readAll().isEmpty())
            << signal;
    }
}

TEST_F(PlanCli, RefusesBadLinesAndNeverReplacesWhatIsNotAPlan) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    const QString notPlan = path(QStringLiteral("notes.txt"));
    write(notPlan, "my notes\n");
    const struct {
        const char* what;
        QStringList arguments;
    } cases[] = {
        {"not a plan line", {QStringLiteral("--run-job"), QStringLiteral("input=\"x\"")}},
        {"a line with batch options",
         {QStringLiteral("--run-job"), QStringLiteral("input=\"x\""),
          QStringLiteral("--overwrite")}},
        {"a number past the plan's end",
         {QStringLiteral("--run-job-from"), notPlan, QStringLiteral("1")}},
        {"a plan over a file that is not one",
         {QStringLiteral("--plan"), notPlan, QStringLiteral("--destination"),
          QStringLiteral("Test Player"), QStringLiteral("--preset"), QStringLiteral("Small"),
          QStringLiteral("--output"), path(QStringLiteral("out")), QStringLiteral("--"),
          clips::sharedClip()}},
        {"hosts without a plan", {QStringLiteral("--hosts"), notPlan}},
        {"a local batch's option with a plan",
         {QStringLiteral("--hosts"), notPlan, QStringLiteral("--plan"), notPlan,
          QStringLiteral("--jobs"), QStringLiteral("2")}},
    };
    for (const auto& c : cases) {
        const auto r = program.run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.what;
    }
    EXPECT_EQ(read(notPlan), "my notes\n");
}

TEST_F(PlanCli, ThisComputerAloneRunsThePlanWithoutSsh) {
    if (QStandardPaths::findExecutable(QStringLiteral("parallel")).isEmpty())
        GTEST_SKIP() << "GNU Parallel is not installed";
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString hosts = path(QStringLiteral("hosts"));
    write(hosts, "# here only\n2/:\n");
    const QString out = path(QStringLiteral("out"));
    const auto r = program.run({QStringLiteral("--hosts"), hosts, QStringLiteral("--plan"),
                                path(QStringLiteral("here.plan")), QStringLiteral("--destination"),
                                QStringLiteral("Test Player"), QStringLiteral("--preset"),
                                QStringLiteral("Small"), QStringLiteral("--output"), out,
                                QStringLiteral("--"), clips::sharedClip()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("1 file on this computer (:), in the folders they share."))
        << r.err.toStdString();
    EXPECT_TRUE(media::inspect(out + u'/' + QFileInfo(clips::sharedClip()).completeBaseName() +
                               QStringLiteral(".mp4"))
                    .readable);
}
