#include "base/NumberedError.h"
#include "conversion/PipedRun.h"
#include "platform/ProcessPriority.h"
#include "support/AppFixture.h"
#include "support/FakeEncoder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>

namespace {

struct RunResult {
    bool exitedNormally = false;
    QByteArray transcript;
    QList<QByteArray> chunks;
    QByteArray output() const { return chunks.join(); }
};

class Runner : public AppFixture {
  protected:
    QString transcriptPath() const { return appState().tempFolder + QStringLiteral("run.txt"); }

    // The test and the running call work on this same object: a handler may set a flag during the
    // run, and what the run leaves here can be checked afterwards. It carries over from one run()
    // to the next within a test.
    RunRequests requests;

    // Runs the stand-in with script; onChunk sees each chunk after it was recorded.
    RunResult run(const QStringList& script, qint32 priority = 2,
                  const std::function<void(const QByteArray&)>& onChunk = {},
                  const QString& argumentText = QStringLiteral(" script")) {
        RunResult result;
        const PipedRun::OutputHandler handler = [&](const QByteArray& chunk) {
            result.chunks.append(chunk);
            if (onChunk)
                onChunk(chunk);
        };
        PipedRun::runPipedProcess(fakeEncoder::path(), script, argumentText, transcriptPath(),
                                  handler, requests, priorityLevelAt(priority), QString(),
                                  &result.exitedNormally);
        QFile file(transcriptPath());
        if (file.open(QIODevice::ReadOnly))
            result.transcript = file.readAll();
        return result;
    }
};

// A process that has ended for good: gone, or a zombie waiting for its new parent.
bool hasEnded(qint64 pid) {
    const QDeadlineTimer patience(20000);
    while (!patience.hasExpired()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        // The state letter follows the program name, which stands in parentheses and may itself
        // hold blanks or ')', so the last ')' is the one to count from. In "42 (a) b) Z 1" it is
        // at index 8 and the state Z at index 10.
        const qsizetype close = text.lastIndexOf(')');
        if (close > 0 && close + 2 < text.size() &&
            (text.at(close + 2) == 'Z' || text.at(close + 2) == 'X'))
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST_F(Runner, TranscriptAndChunksHoldEveryByteInOrderLinesStraddlingReads) {
    const RunResult r =
        run({QStringLiteral("out"), QStringLiteral("to stdout\\n"), QStringLiteral("err"),
             QStringLiteral("to stderr\\n"), QStringLiteral("flood"), QStringLiteral("300000")});
    EXPECT_TRUE(r.exitedNormally);
    const QByteArray firstLine = QFile::encodeName(fakeEncoder::path()) + " script\r\n";
    ASSERT_TRUE(r.transcript.startsWith(firstLine));
    EXPECT_EQ(r.transcript.mid(firstLine.size()), r.output());
    EXPECT_TRUE(r.output().startsWith("to stdout\nto stderr\nline 0 of the flood\n"));
    // The two short lines take 10 bytes each, line feed included, so a byte lost or doubled where
    // one read meets the next would change the sum.
    EXPECT_EQ(r.output().size(), 20 + 300000);
    for (const QByteArray& chunk : r.chunks)
        ASSERT_LE(chunk.size(), PipedRun::kChunkSize);
}

TEST_F(Runner, ArgumentTextGetsOneLeadingBlank) {
    // A missing blank is added, an existing one is not doubled, and an empty text still gives one.
    // The empty script prints nothing, so the transcript is the command line alone.
    const struct {
        const char* given;
        const char* written;
    } cases[] = {{" -i x", " -i x"}, {"-i x", " -i x"}, {"", " "}};
    for (const auto& c : cases) {
        const RunResult r = run({}, 2, {}, QString::fromUtf8(c.given));
        EXPECT_EQ(r.transcript, QFile::encodeName(fakeEncoder::path()) + c.written + "\r\n")
            << c.given;
    }
}

TEST_F(Runner, EveryArgumentArrivesWholeInTheProgramFolderWithoutInput) {
    const QString odd = QStringLiteral("-dash \"quoted\" and  blanks Ünïcode.avi");
    const RunResult r =
        run({QStringLiteral("args"), QStringLiteral("cwd"), QStringLiteral("stdin"), odd});
    const QString text = QString::fromUtf8(r.output());
    EXPECT_TRUE(text.contains(u'[' + odd + u']')) << text.toStdString();
    // run() passes an empty folder, for which the child starts in appFolder. canonicalPath
    // resolves links, as the system does when it reports a working folder.
    EXPECT_TRUE(
        text.contains(QStringLiteral("cwd=") + QDir(appState().appFolder).canonicalPath() + u'\n'))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("stdin=0\n"))) << text.toStdString();
}

TEST_F(Runner, ExitStatusTellsWhetherTheChildEndedWell) {
    const struct {
        QStringList script;
        bool normal;
    } cases[] = {
        {{QStringLiteral("exit"), QStringLiteral("0")}, true},
        {{QStringLiteral("exit"), QStringLiteral("1")}, false},
        {{QStringLiteral("out"), QStringLiteral("half"), QStringLiteral("crash")}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.script).exitedNormally, c.normal) << c.script.join(u' ').toStdString();
}

TEST_F(Runner, WindowEventsRunWhileTheChildRuns) {
    // The child waits for a file that only a queued window event creates.
    const QString marker = path(QStringLiteral("marker"));
    // The timer can fire only once events are processed, which first happens inside run(). If the
    // run held events back, the marker would not appear and the child would go on waiting.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(PipedRun::isRunning());
        QFile(marker).open(QIODevice::WriteOnly);
    });
    const RunResult r = run({QStringLiteral("await-file"), marker});
    EXPECT_EQ(r.output(), "seen\n");
    EXPECT_FALSE(PipedRun::isRunning());
}

TEST_F(Runner, AMissingProgramRaises2003AndLeavesTheLastTranscript) {
    // The transcript must not be emptied before the child has started, or a failed start would
    // cost the user the record of the run before.
    QFile old(transcriptPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier run");
    old.close();
    try {
        PipedRun::runPipedProcess(path(QStringLiteral("no such encode")), {}, QString(),
                                  transcriptPath(), {}, requests, PriorityLevel::Normal, QString());
        FAIL() << "no error raised";
    } catch (const NumberedError& e) {
        EXPECT_EQ(e.number(), 2003);
        EXPECT_EQ(e.description(),
                  QStringLiteral("Could not create piped process. System error code 2"));
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "earlier run");
    EXPECT_FALSE(PipedRun::isRunning());
}

TEST_F(Runner, AProgramThatCannotBecomeTheChildRaises2003WithTheReason) {
    QFile plain(path(QStringLiteral("not a program")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("just text\n");
    plain.close();
    // The plain file has no execute permission, hence EACCES. In the second case the program
    // itself exists, so ENOENT comes from the missing start folder.
    const struct {
        QString program;
        QString folder;
        int code;
    } cases[] = {
        {plain.fileName(), QString(), EACCES},
        {fakeEncoder::path(), path(QStringLiteral("no such folder")), ENOENT},
    };
    for (const auto& c : cases) {
        try {
            PipedRun::runPipedProcess(c.program, {}, QString(), transcriptPath(), {}, requests,
                                      PriorityLevel::Normal, c.folder);
            ADD_FAILURE() << "no error raised for " << c.program.toStdString();
        } catch (const NumberedError& e) {
            EXPECT_EQ(e.number(), 2003);
            EXPECT_EQ(
                e.description(),
                QStringLiteral("Could not create piped process. System error code %1").arg(c.code));
        }
    }
    EXPECT_FALSE(PipedRun::isRunning());
}

TEST_F(Runner, ATimeLimitEndsTheRunWithoutCallingItAnAbort) {
    // The 600 ms count from this line, not from the start of the child. This deadline has passed
    // by the second run, which therefore needs a new one.
    requests.TimeLimit = QDeadlineTimer(600);
    const RunResult slow = run({QStringLiteral("out"), QStringLiteral("started\n"),
                                QStringLiteral("sleep"), QStringLiteral("600000")});
    EXPECT_TRUE(requests.TimeLimitReached);
    EXPECT_FALSE(requests.AbortRequested);
    EXPECT_FALSE(slow.exitedNormally);
    EXPECT_EQ(slow.output(), "started\n");

    // A child that ends in time is not touched; the flag of the last run is cleared.
    requests.TimeLimit = QDeadlineTimer(60000);
    const RunResult quick = run({QStringLiteral("out"), QStringLiteral("done\n")});
    EXPECT_FALSE(requests.TimeLimitReached);
    EXPECT_TRUE(quick.exitedNormally);
}

TEST_F(Runner, AbortEndsTheWholeGroupAndStaysRequested) {
    qint64 grandchild = 0;
    const RunResult r =
        run({QStringLiteral("grandchild"), QStringLiteral("sleep"), QStringLiteral("600000")}, 2,
            [&](const QByteArray& chunk) {
                // The blank after the digits has to be in the chunk too: a number cut off by the
                // end of a read, such as "grandchild=12" out of 1234, does not match, so no wrong
                // process is watched.
                const auto m = QRegularExpression(QStringLiteral("grandchild=(\\d+) "))
                                   .match(QString::fromLatin1(chunk));
                if (m.hasMatch()) {
                    grandchild = m.captured(1).toLongLong();
                    requests.AbortRequested = true;
                }
            });
    EXPECT_FALSE(r.exitedNormally);
    // Checked before hasEnded, which would return true for 0 because there is no /proc/0.
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(hasEnded(grandchild));
    EXPECT_TRUE(requests.AbortRequested);
}

TEST_F(Runner, FlagsSetBeforeARunAreDiscarded) {
    // An abort flag outlives the run it ended, so it is the start of the next run that has to
    // clear it. Were the flags kept, the abort would spoil the normal exit and Idle would show as
    // nice 19.
    requests.AbortRequested = true;
    requests.PendingPriorityClass = PriorityLevel::Idle;
    const RunResult r =
        run({QStringLiteral("sleep"), QStringLiteral("300"), QStringLiteral("nice")});
    EXPECT_TRUE(r.exitedNormally);
    const QByteArray own = QByteArray::number(niceOfThread(0));
    EXPECT_EQ(r.output(), "nice=" + own + "," + own + "\n");
}

TEST_F(Runner, StartingPriorityReachesEveryThread) {
    // Index 3 stands for nice 10. Without special rights a process may raise its nice value but
    // not lower it, so from above 10 the child might not get there.
    if (niceOfThread(0) > 10)
        GTEST_SKIP() << "the tests already run below the wanted priority";
    const RunResult r = run({QStringLiteral("await-nice"), QStringLiteral("10")}, 3);
    EXPECT_EQ(r.output(), "nice=10,10\n");
}

TEST_F(Runner, APriorityChangeDuringTheRunReachesEveryThreadOnce) {
    if (niceOfThread(0) > 19)
        GTEST_SKIP();
    const RunResult r = run({QStringLiteral("out"), QStringLiteral("ready\\n"),
                             QStringLiteral("await-nice"), QStringLiteral("19")},
                            2, [this](const QByteArray& chunk) {
                                // The request waits for the child's first output, because one made
                                // before the run would be discarded.
                                if (chunk.contains("ready"))
                                    requests.PendingPriorityClass = PriorityLevel::Idle;
                            });
    EXPECT_TRUE(r.output().endsWith("nice=19,19\n")) << r.output().toStdString();
    EXPECT_FALSE(requests.PendingPriorityClass.has_value());
}

TEST_F(Runner, AFailingHandlerLosesOnlyItsChunk) {
    int calls = 0;
    qsizetype lost = 0;
    QByteArray seen;
    const PipedRun::OutputHandler handler = [&](const QByteArray& chunk) {
        if (++calls == 1) {
            lost = chunk.size();
            throw NumberedError(ErrorNumber::kFileAccess, QStringLiteral("Path/File access error"));
        }
        seen += chunk;
    };
    bool normal = false;
    PipedRun::runPipedProcess(
        fakeEncoder::path(), {QStringLiteral("flood"), QStringLiteral("5000")}, QString(),
        transcriptPath(), handler, requests, PriorityLevel::Normal, QString(), &normal);
    EXPECT_TRUE(normal);
    // With a single call, lost would be 5000 and the sum below would hold without showing that
    // chunks after the failure still arrive.
    EXPECT_GT(calls, 1);
    EXPECT_EQ(seen.size() + lost, 5000);
}

TEST(RunnerPriority, IndexesMapToNiceValues) {
    const struct {
        qint32 index;
        int nice;
    } cases[] = {{0, -10}, {1, -5}, {2, 0}, {3, 10}, {4, 19}, {5, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(niceFor(priorityLevelAt(c.index)), c.nice) << c.index;
}
