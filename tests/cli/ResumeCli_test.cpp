/*
 * Kills a running batch at chosen points and checks that --resume finishes it from its journal.
 * The fixture copies one clip to three inputs; killAt starts the program with an environment
 * variable that makes it stop itself at a named point, waits in /proc for that stop and sends
 * SIGKILL. The tests then look at the journal, through the program's own listing or through
 * BatchJournal directly, resume the batch and compare the output folder. The process helpers rely
 * on Linux's /proc.
 */
#include "plan/BatchJournal.h"
#include "support/CliProgramFolder.h"
#include "support/Clips.h"
#include "support/MediaCheck.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

// The state letter of a process in /proc ('T' stopped), 0 when it is gone.
char processState(qint64 pid) {
    // The entry disappears with the process, so failing to open it means that the process is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The state follows the program name, which stands in parentheses and may itself hold spaces
    // or a closing parenthesis, so the last one is searched for. In "123 (a b) T 1" it is at index
    // 8 and the state at 10, hence the + 2.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || close + 2 >= text.size() ? 0 : text.at(close + 2);
}

// Every process below pid, its children first.
QList<qint64> descendants(qint64 pid) {
    QList<qint64> found;
    // The kernel lists children by the thread that started them, so each thread of the process has
    // to be asked. For a process that has gone the list is empty and so is the result.
    const QStringList tasks =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        // A thread can end between the listing and this read.
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().split(' ')) {
            // The list ends with a space, so splitting yields an empty last piece; it fails to
            // convert and is dropped.
            bool ok = false;
            const qint64 id = child.trimmed().toLongLong(&ok);
            if (ok) {
                // A parent goes in before its own descendants: with 12 below pid and 13 below 12,
                // the result is 12, 13.
                found.append(id);
                found += descendants(id);
            }
        }
    }
    return found;
}

// Keeps three inputs, an output folder and the program in a temporary folder. The journals lie in
// a folder found through the application name, which the test process shares with the program it
// starts, so SetUp sets that name and TearDown puts the former one back.
class ResumeCli : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The batches' folder is named after the program, as quorvane-cli names it.
        QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
        // Must come after the name is set, as the folder depends on it. Batches left by an earlier
        // run would upset the tests that expect exactly one.
        QDir(BatchJournal::folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(in) && QDir().mkpath(out));
        for (const QString& name : names) {
            const QString file = in + u'/' + name + QStringLiteral(".mov");
            ASSERT_TRUE(QFile::copy(clips::sharedClip(), file));
            // Filled in the order of names, so inputs[2] is c.mov.
            inputs.append(file);
        }
    }
    void TearDown() override {
        // Before the name is put back, or another folder would be removed.
        QDir(BatchJournal::folder()).removeRecursively();
        QCoreApplication::setApplicationName(m_name);
    }

    QStringList convertArguments() const {
        return QStringList{QStringLiteral("--destination"),
                           QStringLiteral("Test Player"),
                           QStringLiteral("--preset"),
                           QStringLiteral("Small"),
                           QStringLiteral("--output"),
                           out,
                           QStringLiteral("--")} +
               inputs;
    }

    // Starts the batch, which stops itself at point, and kills it there outright; with
    // wholeTree every process it started goes at the same instant too, as in a power cut.
    void killAt(const QString& point, bool wholeTree = false) {
        QProcess batch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Read by the program under test, which then stops itself at that point with its files and
        // journal exactly as they are there.
        environment.insert(QStringLiteral("QUORVANE_TEST_STOP_AT"), point);
        batch.setProcessEnvironment(environment);
        batch.start(program.cli(), convertArguments());
        ASSERT_TRUE(batch.waitForStarted());
        const qint64 pid = batch.processId();
        const QDeadlineTimer deadline(120000);
        // T means that the program has reached the point. Killing it any earlier would make the
        // test depend on timing.
        while (processState(pid) != 'T') {
            ASSERT_FALSE(deadline.hasExpired()) << "never stopped at " << point.toStdString();
            ASSERT_NE(batch.state(), QProcess::NotRunning)
                << "ended before " << point.toStdString() << ": "
                << batch.readAllStandardError().toStdString();
            QThread::msleep(20);
        }
        // Without wholeTree just the program is killed, and its children meet the loss of their
        // parent.
        QList<qint64> tree{pid};
        if (wholeTree) {
            // The tree is frozen first and killed afterwards, so that no process can react to
            // another's death in between. SIGKILL also ends stopped processes.
            tree += descendants(pid);
            for (const qint64 id : tree)
                ::kill(static_cast<pid_t>(id), SIGSTOP);
        }
        for (const qint64 id : tree)
            ::kill(static_cast<pid_t>(id), SIGKILL);
        // Collects the dead child, so that it does not stay behind as a zombie.
        batch.waitForFinished();
        // The encoder dies with its parent; let it go before looking at the folder.
        QThread::msleep(200);
    }

    QStringList outputFolder() const {
        // Sorted by name and with hidden files, so a leftover staged file makes the exact
        // comparisons fail.
        return QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Initialised with the fixture, before SetUp changes the name.
    const QString m_name = QCoreApplication::applicationName();
    // Declared before program, in and out, which take their paths from it: members are initialised
    // in the order of declaration.
    QTemporaryDir dir;
    const CliProgramFolder program{dir.filePath(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real};
    const QString in = dir.filePath(QStringLiteral("in"));
    const QString out = dir.filePath(QStringLiteral("out"));
    const QStringList names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QStringList inputs;
};

} // namespace

// Wherever the kill falls, one --resume must give the same folder: three outputs under their
// planned names and the log. A file already in place must be kept, one that was not must be
// converted.
TEST_F(ResumeCli, AKilledBatchResumesEachFileOnceUnderItsPlannedNameAndLeavesNoStagedFile) {
    const struct {
        const char* point;
        bool firstInPlace; // the first output was in place when the batch was killed
    } cases[] = {
        {"start-0", false}, // before the first file ends
        {"check", false},   // its output written, being checked
        {"renamed", true},  // in place, the journal not told yet
        {"end-0", true},    // between files
    };
    for (const auto& point : cases) {
        SCOPED_TRACE(point.point);
        // Each case begins with no outputs and no journals, or the batch before it would be listed
        // as well.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QDir(BatchJournal::folder()).removeRecursively();
        killAt(QLatin1String(point.point));
        const QString first = out + QStringLiteral("/a.mp4");
        EXPECT_EQ(QFileInfo::exists(first), point.firstInPlace);
        // Meaningful only where the first output was in place; it is compared under that
        // condition.
        const QDateTime firstWritten = QFileInfo(first).lastModified();

        const auto listed = program.run({QStringLiteral("--list-batches")});
        EXPECT_EQ(listed.exitCode, 0);
        const QList<QByteArray> records = listed.out.trimmed().split('\n');
        // One batch on one line. Its five fields are separated by tabs, among them the state and
        // the number of files.
        ASSERT_EQ(records.size(), 1) << listed.out.toStdString();
        const QList<QByteArray> fields = records[0].split('\t');
        ASSERT_EQ(fields.size(), 5);
        EXPECT_EQ(fields[1], "interrupted");
        EXPECT_EQ(fields[2], "3");

        // No id is given: the one interrupted batch is the one to resume.
        const auto resumed = program.run({QStringLiteral("--resume")});
        EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
        // The summary counts the whole batch, the file done before the kill too.
        EXPECT_TRUE(resumed.err.contains("All files converted.")) << resumed.err.toStdString();
        EXPECT_EQ(outputFolder(),
                  (QStringList{QStringLiteral("a.mp4"), QStringLiteral("b.mp4"),
                               QStringLiteral("c.mp4"), QStringLiteral("log.txt")}));
        for (const QString& name : names)
            EXPECT_TRUE(media::inspect(out + u'/' + name + QStringLiteral(".mp4")).readable);
        if (point.firstInPlace) {
            EXPECT_EQ(QFileInfo(first).lastModified(), firstWritten); // not converted again
        }
        // Resumed once: it is finished, and nothing is left to resume.
        const auto again = program.run({QStringLiteral("--resume")});
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_TRUE(again.err.contains("No interrupted batch")) << again.err.toStdString();
        EXPECT_TRUE(program.run({QStringLiteral("--list-batches")}).out.contains("\tfinished\t"));
    }
}

// The program and its children go at once right after the first file. The journal must read back
// with a done and b and c open, and resuming must compare the inputs with what the journal knows
// of them.
TEST_F(ResumeCli, APowerCutLeavesAJournalThatReadsBackAndAChangedInputIsSkipped) {
    killAt(QStringLiteral("end-0"), true);
    const QList<BatchJournal::Record> records = BatchJournal::list();
    ASSERT_EQ(records.size(), 1);
    const BatchJournal::Record& record = records.first();
    EXPECT_TRUE(record.interrupted());
    ASSERT_EQ(record.files.size(), 3);
    EXPECT_EQ(record.files[0].state, BatchJournal::State::Done);
    EXPECT_EQ(record.files[0].output, out + QStringLiteral("/a.mp4"));
    // b and c; a was finished before the kill.
    EXPECT_EQ(record.notConverted(), 2);
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_EQ(record.files[i].line.input, inputs[i]);

    // c changed since the batch began: it is told and skipped, b is converted.
    ASSERT_TRUE(clips::makeClip(inputs[2], 2.0));
    const auto resumed = program.run({QStringLiteral("--resume"), record.id});
    // 1 because of the skipped file, although b was converted. The count of 2 takes in a, done
    // before the kill.
    EXPECT_EQ(resumed.exitCode, 1);
    EXPECT_TRUE(resumed.err.contains("changed or went away")) << resumed.err.toStdString();
    EXPECT_TRUE(resumed.err.contains("2 of 3 files converted, 1 skipped."))
        << resumed.err.toStdString();
    EXPECT_EQ(outputFolder(), (QStringList{QStringLiteral("a.mp4"), QStringLiteral("b.mp4"),
                                           QStringLiteral("log.txt")}));
}

// A journal can be held by one program at a time, and a second attempt must be refused without
// converting. Malformed uses of --resume are refused with the same status.
TEST_F(ResumeCli, ABatchBeingResumedIsNotResumedTwiceAndBadIdsAreRefused) {
    killAt(QStringLiteral("start-0"));
    // On an empty list value(0) gives a default record, whose empty id fails the next check
    // instead of reading past the end.
    const QString id = BatchJournal::list().value(0).id;
    ASSERT_FALSE(id.isEmpty());
    {
        // Held as a resuming program holds it.
        auto held = BatchJournal::resume(id);
        ASSERT_TRUE(held);
        const auto refused = program.run({QStringLiteral("--resume"), id});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.err.contains("another program")) << refused.err.toStdString();
        // The kill came before the first file ended, so b.mp4 could only come from the refused
        // run.
        EXPECT_FALSE(outputFolder().contains(QStringLiteral("b.mp4")));
    }
    // An id that is a path out of the folder, a surplus argument, an option in the id's place, and
    // options of a new batch.
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{QStringLiteral("--resume"), QStringLiteral("../elsewhere")}, 2},
        {{QStringLiteral("--resume"), id, QStringLiteral("more")}, 2},
        {{QStringLiteral("--resume"), QStringLiteral("--list-batches")}, 2},
        {{QStringLiteral("--resume"), QStringLiteral("--destination"), QStringLiteral("x")}, 2},
    };
    for (const auto& usage : cases) {
        SCOPED_TRACE(usage.arguments.join(u' ').toStdString());
        EXPECT_EQ(program.run(usage.arguments).exitCode, usage.status);
    }
}
