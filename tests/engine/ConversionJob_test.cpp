#include "engine/ConversionJob.h"
#include "platform/ProcessPriority.h"
#include "support/AppFixture.h"
#include "support/FakeEncoder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cerrno>

namespace {

// The chunks keep the borders of the reads, while output() joins them, so that checks on content
// do not depend on how the pipe split the bytes.
struct RunResult {
    JobEnd end;
    QByteArray transcript;
    QList<QByteArray> chunks;
    QByteArray output() const { return chunks.join(); }
};

class ConversionJobTest : public AppFixture {
  protected:
    // Runs the stand-in with script until it has ended; onChunk sees each chunk after it was
    // recorded, with the job to act on.
    RunResult run(const QStringList& script, qint32 priority = 2,
                  const std::function<void(ConversionJob&, const QByteArray&)>& onChunk = {},
                  const QString& argumentText = QStringLiteral(" script"),
                  std::chrono::milliseconds noProgress = std::chrono::minutes(5)) {
        // What the child receives and what the transcript shows are set separately: arguments is
        // the real list, argumentText only the text for the first line. A test may therefore pass
        // a text that has nothing to do with its script.
        ConversionJob::Setup setup;
        setup.program = fakeEncoder::path();
        setup.arguments = script;
        setup.argumentText = argumentText;
        setup.workingFolder = m_app.folders.programFolder;
        setup.transcriptFolder = m_app.folders.tempFolder;
        setup.priority = priorityLevelAt(priority);
        setup.noProgress = noProgress;
        ConversionJob job(setup);
        RunResult result;
        QEventLoop loop;
        QObject::connect(&job, &ConversionJob::output, [&](const QByteArray& chunk) {
            result.chunks.append(chunk);
            if (onChunk)
                onChunk(job, chunk);
        });
        QObject::connect(&job, &ConversionJob::finished, [&](const JobEnd& end) {
            result.end = end;
            // Read inside the signal, while the job still exists, because the job supplies the
            // path.
            QFile file(job.transcriptPath());
            if (file.open(QIODevice::ReadOnly))
                result.transcript = file.readAll();
            loop.quit();
        });
        // The loop below ends only on finished, so a job that did not start must not get that far.
        if (!job.start()) {
            ADD_FAILURE() << "the encoder did not start";
            return result;
        }
        // Comes after both connections and a successful start, so that no chunk and no end goes
        // unheard.
        job.watch();
        loop.exec();
        return result;
    }
};

// A process that has ended for good: gone, or a zombie waiting for its new parent.
bool hasEnded(qint64 pid) {
    // The end of a killed process is not immediate, and a grandchild cannot be waited for from
    // here, so its state is polled every 20 ms for at most 20 seconds.
    const QDeadlineTimer patience(20000);
    while (!patience.hasExpired()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        // The command name stands in parentheses and may itself contain blanks or parentheses, so
        // the last one counts. In "42 (a) b) Z 1" it is at index 8, and the state letter Z follows
        // at index 10.
        const qsizetype close = text.lastIndexOf(')');
        if (close > 0 && close + 2 < text.size() &&
            (text.at(close + 2) == 'Z' || text.at(close + 2) == 'X'))
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST_F(ConversionJobTest, TranscriptAndChunksHoldEveryByteInOrderLinesStraddlingReads) {
    const RunResult r =
        run({QStringLiteral("out"), QStringLiteral("to stdout\\n"), QStringLiteral("err"),
             QStringLiteral("to stderr\\n"), QStringLiteral("flood"), QStringLiteral("300000")});
    EXPECT_TRUE(r.end.exitedNormally);
    const QByteArray firstLine = QFile::encodeName(fakeEncoder::path()) + " script\n";
    ASSERT_TRUE(r.transcript.startsWith(firstLine));
    // Apart from its first line, the transcript must equal the joined chunks byte for byte.
    EXPECT_EQ(r.transcript.mid(firstLine.size()), r.output());
    EXPECT_TRUE(r.output().startsWith("to stdout\nto stderr\nline 0 of the flood\n"));
    // "to stdout" and "to stderr" take 10 bytes each with their line feeds, which makes the 20
    // before the flood.
    EXPECT_EQ(r.output().size(), 20 + 300000);
    for (const QByteArray& chunk : r.chunks)
        ASSERT_LE(chunk.size(), ConversionJob::kChunkSize);
}

TEST_F(ConversionJobTest, ArgumentTextGetsOneLeadingBlank) {
    const struct {
        const char* given;
        const char* written;
    } cases[] = {{" -i x", " -i x"}, {"-i x", " -i x"}, {"", " "}};
    for (const auto& c : cases) {
        // The script is empty, so the transcript holds nothing but its first line. A text without
        // a blank gains one, a text that has one keeps it, and an empty text leaves a single
        // blank.
        const RunResult r = run({}, 2, {}, QString::fromUtf8(c.given));
        EXPECT_EQ(r.transcript, QFile::encodeName(fakeEncoder::path()) + c.written + '\n')
            << c.given;
    }
}

TEST_F(ConversionJobTest, EveryArgumentArrivesWholeInTheProgramFolderWithoutInput) {
    // The leading dash, the quotes, the double blank and the letters outside ASCII would show any
    // splitting or quoting on the way to the child.
    const QString odd = QStringLiteral("-dash \"quoted\" and  blanks Ünïcode.avi");
    const RunResult r =
        run({QStringLiteral("args"), QStringLiteral("cwd"), QStringLiteral("stdin"), odd});
    const QString text = QString::fromUtf8(r.output());
    EXPECT_TRUE(text.contains(u'[' + odd + u']')) << text.toStdString();
    // The canonical path is compared because the child's working folder is reported with links
    // resolved, and the temporary folder may be reached through one.
    EXPECT_TRUE(text.contains(QStringLiteral("cwd=") +
                              QDir(m_app.folders.programFolder).canonicalPath() + u'\n'))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("stdin=0\n"))) << text.toStdString();
}

TEST_F(ConversionJobTest, ExitStatusTellsWhetherTheChildEndedWell) {
    // exitedNormally is stricter than its name: status 1 makes it false even though the child
    // ended by itself. After a signal there is no exit status, so the code is -1 and the signal
    // number tells the cause.
    const struct {
        QStringList script;
        bool normal;
        int exitCode;
        int signal;
    } cases[] = {
        {{QStringLiteral("exit"), QStringLiteral("0")}, true, 0, 0},
        {{QStringLiteral("exit"), QStringLiteral("1")}, false, 1, 0},
        {{QStringLiteral("out"), QStringLiteral("half"), QStringLiteral("crash")}, false, -1, 9},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.script);
        EXPECT_EQ(r.end.exitedNormally, c.normal) << c.script.join(u' ').toStdString();
        EXPECT_EQ(r.end.exitCode, c.exitCode) << c.script.join(u' ').toStdString();
        EXPECT_EQ(r.end.signal, c.signal) << c.script.join(u' ').toStdString();
    }
}

TEST_F(ConversionJobTest, OtherEventsRunWhileTheChildRuns) {
    // The child waits for a file that only a queued event creates.
    const QString marker = path(QStringLiteral("marker"));
    // The timer can fire only once run() has entered its event loop. A job that blocked that loop
    // would leave the child waiting for the marker.
    QTimer::singleShot(0, [&] { QFile(marker).open(QIODevice::WriteOnly); });
    const RunResult r = run({QStringLiteral("await-file"), marker});
    EXPECT_EQ(r.output(), "seen\n");
}

TEST_F(ConversionJobTest, AProgramThatCannotStartRaises2003WithTheReason) {
    QFile plain(path(QStringLiteral("not a program")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("just text\n");
    plain.close();
    // The second program exists but was written without permission to execute. The third case has
    // a good program and a missing working folder, which gives the same error as a missing
    // program.
    const struct {
        QString program;
        QString folder;
        int code;
    } cases[] = {
        {path(QStringLiteral("no such encode")), m_app.folders.programFolder, ENOENT},
        {plain.fileName(), m_app.folders.programFolder, EACCES},
        {fakeEncoder::path(), path(QStringLiteral("no such folder")), ENOENT},
    };
    for (const auto& c : cases) {
        ConversionJob::Setup setup;
        setup.program = c.program;
        setup.workingFolder = c.folder;
        ConversionJob job(setup);
        // No loop runs here: the failure and its reason must be known when start() returns.
        const Outcome started = job.start();
        EXPECT_FALSE(started) << c.program.toStdString();
        EXPECT_EQ(
            started.reason(),
            QStringLiteral("Could not create piped process: %1").arg(qt_error_string(c.code)));
        EXPECT_FALSE(job.isStarted());
    }
}

TEST_F(ConversionJobTest, NoStepForwardInTimeEndsTheRunWithoutCallingItAnAbort) {
    using namespace std::chrono_literals;
    const RunResult slow = run({QStringLiteral("out"), QStringLiteral("started\n"),
                                QStringLiteral("sleep"), QStringLiteral("600000")},
                               2, {}, QString(), 600ms);
    // The limit of 600 ms is told as 1 second. Cut down to whole seconds it would be 0, which is
    // the value of a run that did not stall.
    EXPECT_EQ(slow.end.stalledSeconds, 1);
    EXPECT_FALSE(slow.end.aborted);
    EXPECT_FALSE(slow.end.exitedNormally);
    EXPECT_EQ(slow.output(), "started\n");

    // Steps forward keep it going past the limit; one that ends in time is not touched.
    const RunResult steady =
        run({QStringLiteral("out"), QStringLiteral("time=1.00 \\r"), QStringLiteral("sleep"),
             QStringLiteral("400"), QStringLiteral("out"), QStringLiteral("time=2.00 \\r"),
             QStringLiteral("sleep"), QStringLiteral("400"), QStringLiteral("out"),
             QStringLiteral("time=3.00 \\r")},
            2, {}, QString(), 600ms);
    // The two sleeps add up to about 800 ms, more than the limit of 600, but each new time starts
    // the wait again and no single gap exceeds 400 ms.
    EXPECT_TRUE(steady.end.exitedNormally);
    EXPECT_EQ(steady.end.stalledSeconds, 0);
}

TEST_F(ConversionJobTest, AbortEndsTheWholeGroup) {
    qint64 grandchild = 0;
    const RunResult r =
        run({QStringLiteral("grandchild"), QStringLiteral("sleep"), QStringLiteral("600000")}, 2,
            [&](ConversionJob& job, const QByteArray& chunk) {
                // The blank after the digits is part of the pattern, so a number cut off at the
                // end of a chunk is not taken for the whole process id.
                const auto m = QRegularExpression(QStringLiteral("grandchild=(\\d+) "))
                                   .match(QString::fromLatin1(chunk));
                if (m.hasMatch()) {
                    grandchild = m.captured(1).toLongLong();
                    job.abort();
                }
            });
    EXPECT_FALSE(r.end.exitedNormally);
    EXPECT_TRUE(r.end.aborted);
    // Has to stop the test here: there is no /proc/0, so hasEnded(0) would report success without
    // a grandchild.
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(hasEnded(grandchild));
}

TEST_F(ConversionJobTest, StartingPriorityReachesEveryThread) {
    // Without special rights a process can raise its nice value but not lower it, so a test run
    // that starts above 10 could not reach the wanted level.
    if (niceOfThread(0) > 10)
        GTEST_SKIP() << "the tests already run below the wanted priority";
    const RunResult r = run({QStringLiteral("await-nice"), QStringLiteral("10")}, 3);
    EXPECT_EQ(r.output(), "nice=10,10\n");
}

TEST_F(ConversionJobTest, APriorityChangeDuringTheRunReachesEveryThreadAtOnce) {
    if (niceOfThread(0) > 19)
        GTEST_SKIP();
    const RunResult r = run({QStringLiteral("out"), QStringLiteral("ready\\n"),
                             QStringLiteral("await-nice"), QStringLiteral("19")},
                            2, [](ConversionJob& job, const QByteArray& chunk) {
                                // Waiting for "ready" makes sure that the change hits a running
                                // child, one that was started at level 2 with nice value 0.
                                if (chunk.contains("ready"))
                                    job.setPriority(PriorityLevel::Idle);
                            });
    EXPECT_TRUE(r.output().endsWith("nice=19,19\n")) << r.output().toStdString();
}

TEST(JobPriority, IndexesMapToNiceValues) {
    // Indexes outside 0 to 4 fall back to nice value 0, the same as index 2.
    const struct {
        qint32 index;
        int nice;
    } cases[] = {{0, -10}, {1, -5}, {2, 0}, {3, 10}, {4, 19}, {5, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(niceFor(priorityLevelAt(c.index)), c.nice) << c.index;
}

TEST_F(ConversionJobTest, APausedRunIsNotEndedForMakingNoStepForward) {
    using namespace std::chrono_literals;
    bool resumed = false;
    const RunResult r = run(
        {QStringLiteral("out"), QStringLiteral("started\n"), QStringLiteral("sleep"),
         QStringLiteral("600000")},
        2,
        [&resumed](ConversionJob& job, const QByteArray&) {
            // The pause of 2000 ms is more than three times the limit. If paused time counted, the
            // job would end after 600 ms with resumed still false.
            job.setPaused(true);
            // With the job as context the timer is dropped if the job goes first, so the lambda
            // cannot touch a job that no longer exists.
            QTimer::singleShot(2000, &job, [&job, &resumed] {
                resumed = true;
                job.setPaused(false);
            });
        },
        QString(), 600ms);
    // Ended for its stall only once it went on again.
    EXPECT_TRUE(resumed);
    EXPECT_EQ(r.end.stalledSeconds, 1);
}
