#include "support/CliProgramFolder.h"
#include "support/Clips.h"
#include "support/FakeEncoder.h"
#include "support/MediaCheck.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// Inputs, outputs and plans live below one temporary folder per test, so plan lines hold absolute
// paths and tests cannot see each other's files. Job numbers on the command line count from 1
// while jobLines counts from 0: jobs[0] is what --run-job-from calls 1.
class PlanCli : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with paths built
    // on a folder that was never created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { fakeEncoder::clearScripts(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    static void write(const QString& file, const QByteArray& bytes) {
        // Closed by its destructor on return, so the bytes are on disk before a test starts the
        // program. The ASSERT leaves this helper alone, not the calling test.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const QString& file) {
        // A file that cannot be opened reads as empty, the same as an empty one. The tests compare
        // with text that is not empty, so a missing file still fails them.
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The plan's lines for files, skipping the notes.
    static QStringList jobLines(const QString& plan) {
        QStringList jobs;
        // A note is known by # in the first column. An indented job line is kept with its
        // indentation, because neither condition trims.
        for (const QString& line : QString::fromUtf8(read(plan)).split(u'\n'))
            if (!line.isEmpty() && !line.startsWith(u'#'))
                jobs.append(line);
        return jobs;
    }

    QTemporaryDir dir;
};

} // namespace

// Output names are settled when the plan is written, and running a line must use exactly that
// name. The test takes two inputs through planning, a first run, a repeated run, a name taken in
// between and an overwriting line, and each step relies on the files the step before it left.
TEST_F(PlanCli, PlansUpFrontThenEachLineMakesExactlyItsNameAndNoOther) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString in = path(QStringLiteral("in"));
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));
    // Quotes and a space test the escaping of plan lines; the second name begins with a dash, like
    // an option.
    const QString clip = in + QStringLiteral("/a \"b\".mp4");
    const QString dashed = in + QStringLiteral("/-dash.mp4");
    ASSERT_TRUE(clips::makeClip(clip));
    ASSERT_TRUE(QFile::copy(clip, dashed));
    const QString junk = in + QStringLiteral("/junk.avi");
    // Bytes that are no video: planning must leave this file out and still plan the other two.
    write(junk, QByteArray(2048, 'j'));
    // The natural output name of the first clip is occupied before planning, which is what forces
    // the (new) name in the first line.
    write(out + QStringLiteral("/a \"b\".mp4"), "someone's");
    const QString plan = path(QStringLiteral("batch.plan"));

    const auto planned = program.run(
        {QStringLiteral("--plan"), plan, QStringLiteral("--destination"),
         QStringLiteral("Test Player"), QStringLiteral("--preset"), QStringLiteral("Small"),
         QStringLiteral("--output"), out, QStringLiteral("--"), clip, junk, dashed});
    EXPECT_EQ(planned.exitCode, 1) << planned.err.toStdString(); // junk.avi left out
    EXPECT_TRUE(planned.err.contains("junk.avi"));
    const QStringList jobs = jobLines(plan);
    // Fatal, because jobs[0] and jobs[1] are indexed below.
    ASSERT_EQ(jobs.size(), 2) << read(plan).toStdString();
    // Inside the quoted value the file name's own quotes are written as \", while (new) goes
    // before the extension.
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
    // The file that was there before planning must come through untouched; the conversion belongs
    // beside it.
    EXPECT_EQ(read(out + QStringLiteral("/a \"b\".mp4")), "someone's");
    EXPECT_TRUE(read(out + QStringLiteral("/log.txt")).contains("(new).mp4"));

    // Run again, its output is there and whole: nothing to do, and it is no failure.
    const QFileInfo before(made);
    // The same line again, this time given as text rather than as a plan and a number. Both ways
    // must reach the same output and recognise it.
    const auto again = program.run({QStringLiteral("--run-job"), jobs[0]});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("Already converted")) << again.err.toStdString();
    EXPECT_EQ(QFileInfo(made).lastModified(), before.lastModified());
    // Two files: the one that was there first and the converted (new) one. A third would mean that
    // the repeated run had picked another free name.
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
    // QString::replace leaves the text alone when nothing matches. If the overwrite field were not
    // found, the run would meet the taken name and fail as above.
    overwriting.replace(QStringLiteral("overwrite=\"False\""), QStringLiteral("overwrite=\"True\""))
        .replace(QStringLiteral("destination=\"Test Player\""),
                 QStringLiteral("destination=\"Elsewhere\""))
        .replace(QStringLiteral("Name=\"Small\""), QStringLiteral("Name=\"Not here\""));
    const auto replaced = program.run({QStringLiteral("--run-job"), overwriting});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    const media::Inspection inspected = media::inspect(out + QStringLiteral("/-dash.mp4"));
    EXPECT_TRUE(inspected.readable);
    // Fatal, because the next check goes through the pointer, which is null when there is no video
    // stream.
    ASSERT_NE(inspected.first("video"), nullptr);
    EXPECT_EQ(inspected.first("video")->width, 160);
    // No staged file is left anywhere.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              4);
}

// An interrupt that arrives before encoding starts must end the program with its own message, take
// the probe worker along and leave no output. The plan is made first with a probe that answers at
// once; after that the probe is swapped for one that hangs, so the signal is certain to land while
// the input is being read.
TEST_F(PlanCli, CtrlCWhileTheInputIsProbedConvertsNothing) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    // A script is a list of verbs with their arguments. Here the probe prints a duration and a
    // video stream, which is enough for the file to be planned.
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
    // The probe first leaves its marker and then sleeps, so a marker with content means that the
    // probe is running and has reached the long wait.
    fakeEncoder::setProbeScript(
        {QStringLiteral("mark"), probing, QStringLiteral("sleep"), QStringLiteral("600000")});
    // The marker is written if encoding ever starts, so its absence is the proof that it did not.
    fakeEncoder::setConvertScript({QStringLiteral("mark"), encoded});
    for (const int signal : {SIGINT, SIGTERM}) {
        // The marker of the SIGINT pass would otherwise end the SIGTERM pass's wait at once, and
        // give the process id of a worker already gone.
        QFile::remove(probing);
        // Started directly, as the test needs the process id and has to act while the program is
        // still running.
        QProcess cli;
        cli.start(program.cli(), {QStringLiteral("--run-job-from"), plan, QStringLiteral("1")});
        ASSERT_TRUE(cli.waitForStarted());
        const QDeadlineTimer patience(60000);
        // Waits for content, not mere existence, because the file can be there before the number
        // is written into it. A new QFileInfo is made each time round, since one object keeps the
        // size it first read.
        while (!QFileInfo(probing).size() && !patience.hasExpired() &&
               cli.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(QFileInfo(probing).size() > 0) << cli.readAllStandardError().toStdString();
        QFile marker(probing);
        ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
        const qint64 worker = marker.readAll().toLongLong();

        ::kill(static_cast<pid_t>(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(120000));
        // The shell's convention for a death by signal: 130 for SIGINT (2) and 143 for SIGTERM
        // (15). The program reports it as an ordinary exit code after its own clean-up.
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

// Each command line below must be refused with status 2 and a message before it changes anything.
// One text file plays plan, hosts file and plan target in turn, so a single comparison at the end
// shows that none of the runs wrote to it.
TEST_F(PlanCli, RefusesBadLinesAndNeverReplacesWhatIsNotAPlan) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    const QString notPlan = path(QStringLiteral("notes.txt"));
    write(notPlan, "my notes\n");
    // The first field names the case in a failure message. To cover another misuse add a row; the
    // loop needs no change.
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
        {"a plan's status with files",
         {QStringLiteral("--plan-status"), notPlan, QStringLiteral("--"), clips::sharedClip()}},
        {"the status of what is not a plan", {QStringLiteral("--plan-status"), notPlan}},
        {"a plan id without --run-job-from",
         {QStringLiteral("--plan-status"), notPlan, QStringLiteral("--plan-id"),
          QStringLiteral("0123456789abcdef")}},
        {"an empty plan id",
         {QStringLiteral("--plan-id="), QStringLiteral("--run-job-from"), notPlan,
          QStringLiteral("1")}},
        {"a local batch's option with a plan",
         {QStringLiteral("--hosts"), notPlan, QStringLiteral("--plan"), notPlan,
          QStringLiteral("--jobs"), QStringLiteral("2")}},
    };
    for (const auto& c : cases) {
        const auto r = program.run(c.arguments);
        // 2 and not 1: the request is at fault, not a conversion.
        EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.what;
    }
    EXPECT_EQ(read(notPlan), "my notes\n");
}

// A hosts file that names just the local computer still goes through GNU Parallel, so the test is
// skipped where that is not installed. Planning and running happen in one call here, because
// --hosts comes together with --plan and inputs.
TEST_F(PlanCli, ThisComputerAloneRunsThePlanWithoutSsh) {
    if (QStandardPaths::findExecutable(QStringLiteral("parallel")).isEmpty())
        GTEST_SKIP() << "GNU Parallel is not installed";
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString hosts = path(QStringLiteral("hosts"));
    // GNU Parallel's notation: a colon is the local computer, and the number before the slash is
    // how many processors to count for it. The first line is a comment.
    write(hosts, "# here only\n2/:\n");
    // Not created here: the program has to make the output folder itself.
    const QString out = path(QStringLiteral("out"));
    const auto r = program.run({QStringLiteral("--hosts"), hosts, QStringLiteral("--plan"),
                                path(QStringLiteral("here.plan")), QStringLiteral("--destination"),
                                QStringLiteral("Test Player"), QStringLiteral("--preset"),
                                QStringLiteral("Small"), QStringLiteral("--output"), out,
                                QStringLiteral("--"), clips::sharedClip()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("1 file on this computer (:), in the folders they share."))
        << r.err.toStdString();
    // completeBaseName drops the last suffix alone, so a clip name with further dots keeps them in
    // the expected output name.
    EXPECT_TRUE(media::inspect(out + u'/' + QFileInfo(clips::sharedClip()).completeBaseName() +
                               QStringLiteral(".mp4"))
                    .readable);
}

namespace {

// The records --plan-status printed, by name ("array" may come several times).
QMultiMap<QString, QString> statusRecords(const QByteArray& out) {
    QMultiMap<QString, QString> records;
    // Splits at the first tab only: "array", tab, "0", tab, "2,3,5" is stored under "array" with
    // the value "0", tab, "2,3,5". Asking for a name that was not printed gives an empty string,
    // which the tests read as nothing left.
    for (const QString& line : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts))
        records.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
    return records;
}

} // namespace

// Progress is judged from the output files and not from a record of past runs: a deleted output is
// to do again, and a foreign file does not count as converted. Tasks are run one by one with the
// plan's id, as a job array would run them, until the status shows no lines left.
TEST_F(PlanCli, StatusTellsTheLinesLeftFromTheFilesAndTheArrayOfThemFinishesThePlan) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString in = path(QStringLiteral("in"));
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(in));
    QStringList inputs;
    for (const char* name : {"one", "two", "three", "four", "--output=five"}) {
        inputs.append(in + u'/' + QLatin1String(name) + QStringLiteral(".mp4"));
        ASSERT_TRUE(QFile::copy(clips::sharedClip(), inputs.last()));
    }
    const QString plan = path(QStringLiteral("batch.plan"));
    const auto planned =
        program.run(QStringList{QStringLiteral("--plan"), plan, QStringLiteral("--destination"),
                                QStringLiteral("Test Player"), QStringLiteral("--preset"),
                                QStringLiteral("Small"), QStringLiteral("--output"), out,
                                QStringLiteral("--")} +
                    inputs);
    ASSERT_EQ(planned.exitCode, 0) << planned.err.toStdString();
    // A person indents a line: it still counts, and the plan is still the one planned.
    QByteArray text = read(plan);
    text.replace("\ninput=\"" + in.toUtf8() + "/three", "\n  \tinput=\"" + in.toUtf8() + "/three");
    write(plan, text);
    // Asks the program anew on each call, as the files change between calls. Status 0 is expected
    // even while lines are left.
    const auto status = [&] {
        const auto r = program.run({QStringLiteral("--plan-status"), plan});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return statusRecords(r.out);
    };
    const QString id = status().value(QStringLiteral("plan"));
    EXPECT_EQ(id.size(), 16);
    // The id told to the user at planning has to be the one the status gives, or tasks submitted
    // with it would be refused.
    EXPECT_TRUE(planned.err.contains("(plan id " + id.toUtf8() + ")")) << planned.err.toStdString();

    const auto task = [&](int n) {
        return program.run({QStringLiteral("--plan-id"), id, QStringLiteral("--run-job-from"),
                            plan, QString::number(n)});
    };
    for (const int n : {1, 3, 4})
        ASSERT_EQ(task(n).exitCode, 0) << n;
    const QString third = out + QStringLiteral("/three.mp4");
    // Deleted by its user since, and something that is no conversion put at the fifth's name.
    ASSERT_TRUE(QFile::remove(third));
    const QString fifth = out + QStringLiteral("/--output=five.mp4");
    write(fifth, "not a video");

    auto records = status();
    EXPECT_EQ(records.value(QStringLiteral("lines")), QStringLiteral("5"));
    EXPECT_EQ(records.value(QStringLiteral("converted")), QStringLiteral("2"));
    EXPECT_EQ(records.value(QStringLiteral("to-do")), QStringLiteral("2,3,5"));
    EXPECT_EQ(records.values(QStringLiteral("array")), QStringList{QStringLiteral("0\t2,3,5")});

    // The array of what is left: each task converts its line; the fifth's name stays taken.
    EXPECT_EQ(task(2).exitCode, 0);
    EXPECT_EQ(task(3).exitCode, 0);
    const auto fifthTask = task(5);
    EXPECT_EQ(fifthTask.exitCode, 1);
    EXPECT_TRUE(fifthTask.err.contains("is taken")) << fifthTask.err.toStdString();
    EXPECT_EQ(read(fifth), "not a video");
    EXPECT_TRUE(media::inspect(third).readable);
    records = status();
    EXPECT_EQ(records.value(QStringLiteral("converted")), QStringLiteral("4"));
    EXPECT_EQ(records.value(QStringLiteral("to-do")), QStringLiteral("5"));

    // With the foreign file gone the same line succeeds, without planning again.
    ASSERT_TRUE(QFile::remove(fifth));
    EXPECT_EQ(task(5).exitCode, 0);
    records = status();
    EXPECT_EQ(records.value(QStringLiteral("converted")), QStringLiteral("5"));
    EXPECT_EQ(records.value(QStringLiteral("to-do")), QString());
    // With no lines left there must be no array record at all, not one with an empty list.
    EXPECT_FALSE(records.contains(QStringLiteral("array")));

    // A finished line run again converts nothing and is no failure.
    const QDateTime before = QFileInfo(third).lastModified();
    const auto again = task(3);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("Already converted")) << again.err.toStdString();
    EXPECT_EQ(QFileInfo(third).lastModified(), before);
}

// A job array can start long after it was submitted, and a line number means nothing if the plan
// has changed meanwhile. The id ties a task to the contents it was submitted with; on a mismatch
// the task must stop with 2 before it encodes or creates output.
TEST_F(PlanCli, ATaskRefusesAPlanReplacedOrEditedSinceItWasSubmitted) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    const QString encoded = path(QStringLiteral("encoder ran"));
    fakeEncoder::setConvertScript({QStringLiteral("mark"), encoded});
    const QString plan = path(QStringLiteral("batch.plan"));
    // Plans the same clip to the same plan file, and only the output folder differs. The second
    // call also shows that an existing plan may be replaced by another.
    const auto writePlan = [&](const QString& outFolder) {
        const auto r = program.run({QStringLiteral("--plan"), plan, QStringLiteral("--destination"),
                                    QStringLiteral("Test Player"), QStringLiteral("--preset"),
                                    QStringLiteral("Small"), QStringLiteral("--output"), outFolder,
                                    QStringLiteral("--"), clips::sharedClip()});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    };
    writePlan(path(QStringLiteral("first")));
    // The exact bytes, put back before every case so that the changes do not add up.
    const QByteArray submitted = read(plan);
    const QString id = statusRecords(program.run({QStringLiteral("--plan-status"), plan}).out)
                           .value(QStringLiteral("plan"));
    ASSERT_FALSE(id.isEmpty());

    QByteArray edited = submitted;
    // "moved" is as long as "first", so the edited plan keeps its size and differs in content
    // alone.
    edited.replace("/first/", "/moved/");
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"replaced by another batch's plan", [&] { writePlan(path(QStringLiteral("second"))); }},
        {"an output edited by hand", [&] { write(plan, edited); }},
        {"a line added", [&] { write(plan, submitted + jobLines(plan).constFirst().toUtf8()); }},
    };
    for (const auto& c : cases) {
        write(plan, submitted);
        c.make();
        const auto r = program.run({QStringLiteral("--plan-id"), id,
                                    QStringLiteral("--run-job-from"), plan, QStringLiteral("1")});
        EXPECT_EQ(r.exitCode, 2) << c.change << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("not the one submitted")) << c.change;
    }
    EXPECT_FALSE(QFileInfo::exists(encoded));
    // A folder that does not exist lists as empty too, so this holds whether or not a folder was
    // created.
    for (const char* folder : {"first", "second", "moved"})
        EXPECT_TRUE(QDir(path(QLatin1String(folder)))
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty())
            << folder;
}

// With --overwrite an existing file at the output name proves nothing, even a whole video. The
// line must stay to do until its own conversion has replaced that file, and count as done from
// then on, so that a repeated task does not convert again.
TEST_F(PlanCli, AnOverwritingLineCountsOnlyWhatItWroteItself) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString out = path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    // Last week's conversion of the same source, whole, is what the plan is to replace.
    const QString output =
        out + u'/' + QFileInfo(clips::sharedClip()).completeBaseName() + QStringLiteral(".mp4");
    ASSERT_TRUE(QFile::copy(clips::sharedClip(), output));
    {
        // setFileTime needs an open file. The week's difference also makes the later check on the
        // time clear, whatever the resolution of the file system's clock.
        QFile old(output);
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-7),
                                    QFileDevice::FileModificationTime));
    }
    const QString plan = path(QStringLiteral("batch.plan"));
    ASSERT_EQ(program
                  .run({QStringLiteral("--plan"), plan, QStringLiteral("--destination"),
                        QStringLiteral("Test Player"), QStringLiteral("--preset"),
                        QStringLiteral("Small"), QStringLiteral("--output"), out,
                        QStringLiteral("--overwrite"), QStringLiteral("--"), clips::sharedClip()})
                  .exitCode,
              0);
    // The numbers of the lines left, or an empty string when there are none.
    const auto toDo = [&] {
        return statusRecords(program.run({QStringLiteral("--plan-status"), plan}).out)
            .value(QStringLiteral("to-do"));
    };
    EXPECT_EQ(toDo(), QStringLiteral("1"));
    const auto first = program.run({QStringLiteral("--run-job-from"), plan, QStringLiteral("1")});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_FALSE(first.err.contains("Already converted"));
    // The old file was dated seven days back, so a time within the last day means that it was
    // really replaced.
    EXPECT_GT(QFileInfo(output).lastModified(), QDateTime::currentDateTime().addDays(-1));
    EXPECT_EQ(toDo(), QString());
    // The line still says overwrite, but the file there is now its own work and is left alone.
    const auto again = program.run({QStringLiteral("--run-job-from"), plan, QStringLiteral("1")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("Already converted")) << again.err.toStdString();
}
