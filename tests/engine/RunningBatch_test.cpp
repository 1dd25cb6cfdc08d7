/*
 * Converts real clips with the real encoder and changes the batch while it runs: it is paused,
 * extended, reordered, skipped from and destroyed midway. Helpers read /proc to find the process
 * groups of encoders that this test process started, so a test can see whether they are stopped or
 * gone. The fixture's run() starts its session, lets the test act from the first file's signal and
 * blocks until the batch ends. Tests then compare the batch's result, the model's rows and the
 * files in the output folder, which have to tell the same story.
 */
#include "engine/BatchModel.h"
#include "engine/BatchQueue.h"
#include "engine/BatchSession.h"
#include "support/AppFixture.h"
#include "support/Clips.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

// What /proc/PID/stat tells of a process.
struct ProcessStat {
    QByteArray name;
    char state = '?';
    qint64 parent = 0;
    // Process group id, which also ties helpers of an encoder to it when this process is not their
    // parent.
    qint64 group = 0;
    qint64 ticks = 0; // processor time, user and system
};

// Gives nothing when the process has ended since its directory was listed, or when the text does
// not have the expected shape.
std::optional<ProcessStat> statOf(const QString& pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    // The name is in parentheses and may hold anything, blanks and ')' included.
    const qsizetype open = text.indexOf('(');
    // Searching from the end keeps a ')' inside the name: "7 (a) b) S 1 7" gives the name "a) b"
    // and the state S.
    const qsizetype close = text.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    // Skips the ')' and the blank after it, so the list starts with the third field of the line,
    // the state. Field n of the line is therefore at index n - 3.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // Index 12 is the highest one read below, hence at least 13 fields.
    if (fields.size() < 13 || fields.at(0).isEmpty())
        return std::nullopt;
    ProcessStat stat;
    stat.name = text.mid(open + 1, close - open - 1);
    stat.state = fields.at(0).at(0);
    stat.parent = fields.at(1).toLongLong();
    stat.group = fields.at(2).toLongLong();
    // User and system time are fields 14 and 15 of the line, so indexes 11 and 12.
    stat.ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return stat;
}

// Every process of the groups of this process's encoders (the adapter becomes FFmpeg).
QList<ProcessStat> encoderGroups() {
    // All processes are read before any is chosen, because a group's member can be listed before
    // the encoder that identifies the group.
    QList<ProcessStat> all;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // Entries that are not numbers, such as "self" or "..", convert to 0 and are passed over.
        if (pid.toLongLong() <= 0)
            continue;
        if (const std::optional<ProcessStat> stat = statOf(pid))
            all.append(*stat);
    }
    QList<qint64> groups;
    for (const ProcessStat& stat : std::as_const(all))
        if (stat.parent == ::getpid() && (stat.name == "encode" || stat.name == "ffmpeg"))
            groups.append(stat.group);
    QList<ProcessStat> members;
    // Selects by group alone, so a child of an encoder counts too, whatever its name.
    for (const ProcessStat& stat : std::as_const(all))
        if (groups.contains(stat.group))
            members.append(stat);
    return members;
}

qint64 ticksOf(const QList<ProcessStat>& processes) {
    qint64 ticks = 0;
    for (const ProcessStat& process : processes)
        ticks += process.ticks;
    return ticks;
}

// An empty list is not stopped. std::all_of is true for no elements, so without the first test a
// wait would succeed before an encoder even exists.
bool allStopped(const QList<ProcessStat>& processes) {
    return !processes.isEmpty() && std::all_of(processes.begin(), processes.end(),
                                               [](const ProcessStat& p) { return p.state == 'T'; });
}

// Batches of real clips converted by the real encoder, changed by the user while they run.
class RunningBatch : public AppFixture {
  protected:
    // The base fixture goes first, since the settings and probe values copied into the host come
    // from it.
    void SetUp() override {
        AppFixture::SetUp();
        const PresetPtr preset = clips::smallPreset();
        host.presets.insert(preset->name, preset);
        host.preset = preset->name;
        host.folder = m_app.settings.outputFolder();
        host.settings = &m_app.settings;
        host.probe = probeSettings();
    }
    // Makes the clip but does not probe it, for files that are handed to a running batch by path.
    QString clipPath(const QString& name) {
        const QString file = path(name);
        EXPECT_TRUE(clips::makeClip(file));
        return file;
    }
    VideoInfoPtr clip(const QString& name) {
        const VideoInfoPtr info = probeFile(clipPath(name));
        EXPECT_TRUE(info->isValid) << info->errorText.toStdString();
        return info;
    }
    // Runs files in session until it has ended; atFirstFile runs as the first file's line shows.
    BatchResult run(const QList<VideoInfoPtr>& files, const std::function<void()>& atFirstFile) {
        BatchResult result;
        // The loop is also the context of both connections, so they end when it is destroyed on
        // return and cannot touch these locals in a later signal.
        QEventLoop loop;
        QObject::connect(&session, &BatchSession::fileStarted, &loop,
                         [&](qsizetype index, const VideoInfoPtr&) {
                             if (index == 0)
                                 atFirstFile();
                         });
        QObject::connect(&session, &BatchSession::ended, &loop, [&](const BatchResult& ended) {
            result = ended;
            loop.quit();
        });
        EXPECT_TRUE(session.start(host.request(files)));
        // Blocks until the ended signal quits the loop, so result is filled when it returns.
        loop.exec();
        return result;
    }
    // Hidden files are listed so that a staged file left behind shows up. The log is dropped
    // because it is not a converted file. Names come sorted, not in batch order.
    QStringList outputFolder() const {
        QStringList names = QDir(host.folder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("log.txt"));
        return names;
    }
    static QStringList shown(const BatchResult& result) {
        QStringList lines;
        for (const FileOutcome& file : result.files)
            lines.append(file.video->fileName() + u' ' + Conversion::statusWord(file.kind));
        return lines;
    }
    // Writes the model's rows in the same form as shown(), for example "one.mp4 Done.", so the two
    // lists can be compared directly.
    QStringList rows() {
        QStringList lines;
        BatchModel& model = session.model();
        for (int row = 0; row < model.rowCount(); ++row)
            lines.append(model.index(row).data().toString() + u' ' +
                         model.index(row).data(BatchModel::StatusRole).toString());
        return lines;
    }

    ScriptedDesktop desktop;
    RecordingHost host;
    // Declared after host and therefore destroyed before it.
    BatchSession session;
};

} // namespace

// Uses a BatchQueue directly, to follow its progress and outcomes signal by signal.
TEST_F(RunningBatch, APausedBatchStopsItsEncodersAndItsClockAndThenConvertsToTheEnd) {
    const QList<VideoInfoPtr> files{clip(QStringLiteral("one.mp4")),
                                    clip(QStringLiteral("two.mp4"))};
    BatchQueue queue;
    QElapsedTimer paused;
    BatchProgress last;
    QList<FileOutcome> outcomes;
    bool ended = false;
    QObject::connect(&queue, &BatchQueue::fileStarted, [&](qsizetype index, const VideoInfoPtr&) {
        if (index == 0) {
            // The pause is requested as the first file starts. Its clock starts right after, so it
            // never measures more than the pause that was asked for.
            queue.setPaused(true);
            paused.start();
        }
    });
    QObject::connect(&queue, &BatchQueue::progressed,
                     [&](const BatchProgress& progress) { last = progress; });
    QObject::connect(&queue, &BatchQueue::fileEnded,
                     [&](qsizetype, const FileOutcome& outcome) { outcomes.append(outcome); });
    QObject::connect(&queue, &BatchQueue::batchEnded, [&] { ended = true; });
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(queue.start(host.request(files)));

    // The encoder's whole group is stopped and takes no processor time while it stays so.
    QList<ProcessStat> group;
    // The encoder may not exist yet when the pause is requested, so its group is polled for up to
    // 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            group = encoderGroups();
            return allStopped(group);
        },
        30000));
    EXPECT_TRUE(queue.isPaused());
    QTest::qWait(1500);
    const QList<ProcessStat> later = encoderGroups();
    EXPECT_TRUE(allStopped(later));
    EXPECT_EQ(later.size(), group.size());
    // An encoder that still ran during the 1.5 seconds would have gained ticks. The equal group
    // size above makes the two sums comparable.
    EXPECT_EQ(ticksOf(later), ticksOf(group));
    EXPECT_TRUE(outcomes.isEmpty());
    // Stretches the pause to about 3 seconds: after 1800 ms it waits another 1200, and after more
    // than 3000 it adds nothing.
    QTest::qWait(static_cast<int>(std::max<qint64>(0, 3000 - paused.elapsed())));
    // Read before resuming, so that no converting time is counted as pause.
    const qint64 pausedMs = paused.elapsed();

    queue.setPaused(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 120000));
    const qint64 wallMs = wall.elapsed();
    ASSERT_EQ(outcomes.size(), 2);
    for (const FileOutcome& outcome : std::as_const(outcomes))
        EXPECT_EQ(outcome.kind, FileOutcome::Kind::Done) << outcome.reason.toStdString();
    EXPECT_EQ(outputFolder(), QStringList({QStringLiteral("one.mp4"), QStringLiteral("two.mp4")}));
    // The time elapsed leaves the pause out.
    EXPECT_LE(last.elapsedSeconds * 1000, wallMs - pausedMs)
        << last.elapsedSeconds << " s of " << wallMs << " ms, " << pausedMs << " ms paused";
}

// The first file is probed beforehand, while the added ones are only paths that the session has to
// probe itself.
TEST_F(RunningBatch, FilesAddedWhileItRunsJoinItsEndInOrderAndUnreadableOnesAreLeftOut) {
    const VideoInfoPtr one = clip(QStringLiteral("one.mp4"));
    const QString two = clipPath(QStringLiteral("two.mp4"));
    const QString notes = path(QStringLiteral("notes.mp4"));
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The name ends in .mp4 but the content is plain text, so only probing can tell that it is no
    // video.
    text.write("no video in here\n");
    text.close();
    const QString three = clipPath(QStringLiteral("three.mp4"));
    QStringList rejected;
    QObject::connect(&session, &BatchSession::fileRejected,
                     [&](const VideoInfoPtr& video) { rejected.append(video->filePath); });

    // The files are added from within the first file's start signal, with the unreadable one in
    // the middle to show that it leaves no gap.
    const BatchResult result = run({one}, [&] {
        EXPECT_TRUE(session.appendFiles({two, notes, three}));
    });

    EXPECT_EQ(shown(result),
              QStringList({QStringLiteral("one.mp4 Done."), QStringLiteral("two.mp4 Done."),
                           QStringLiteral("three.mp4 Done.")}));
    EXPECT_EQ(result.rejected, 1);
    EXPECT_EQ(rejected, QStringList{notes});
    EXPECT_EQ(rows(), QStringList({QStringLiteral("one.mp4 Done."), QStringLiteral("two.mp4 Done."),
                                   QStringLiteral("three.mp4 Done.")}));
    // The folder lists by name, so three comes before two here although it was converted after it.
    EXPECT_EQ(outputFolder(), QStringList({QStringLiteral("one.mp4"), QStringLiteral("three.mp4"),
                                           QStringLiteral("two.mp4")}));
    // An ended batch takes no more files.
    EXPECT_FALSE(session.appendFiles({two}));
}

// Index 0 is the file converting, and the indexes after it are waiting files that may move or
// leave.
TEST_F(RunningBatch, WaitingFilesMoveAndLeaveAndTheRunningOneIsSkippedLeavingNothing) {
    QList<VideoInfoPtr> files;
    for (const char* name : {"one.mp4", "two.mp4", "three.mp4", "four.mp4"})
        files.append(clip(QString::fromLatin1(name)));

    const BatchResult result = run(files, [&] {
        // The file converting stays where it is.
        EXPECT_FALSE(session.isWaiting(0));
        EXPECT_FALSE(session.removeWaiting(0));
        EXPECT_FALSE(session.moveWaiting(1, 0));
        EXPECT_FALSE(session.skipRunning(1));
        // The list one, two, three, four becomes one, four, two, three, which puts three at index
        // 3 for the removal below.
        EXPECT_TRUE(session.moveWaiting(3, 1)); // four goes before two
        EXPECT_TRUE(session.removeWaiting(3));  // three leaves
        // Skipped once its encoder runs.
        QTimer::singleShot(0, &session, [&] { EXPECT_TRUE(session.skipRunning(0)); });
    });

    // A skipped file keeps its place in the result with its own status, whereas a removed one
    // disappears from it.
    EXPECT_EQ(shown(result),
              QStringList({QStringLiteral("one.mp4 Skipped."), QStringLiteral("four.mp4 Done."),
                           QStringLiteral("two.mp4 Done.")}));
    EXPECT_EQ(rows(), shown(result));
    // No staged file of the skipped one is left, and the removed one was never converted.
    EXPECT_EQ(outputFolder(), QStringList({QStringLiteral("four.mp4"), QStringLiteral("two.mp4")}));
}

// Destroys a session of its own in the middle of a batch, which the fixture's member would not
// allow.
TEST_F(RunningBatch, QuittingWhilePausedEndsTheStoppedEncodersAndLeavesNoStagedFile) {
    auto paused = std::make_unique<BatchSession>();
    QObject::connect(paused.get(), &BatchSession::fileStarted,
                     [&paused] { paused->setPaused(true); });
    ASSERT_TRUE(paused->start(host.request({clip(QStringLiteral("one.mp4"))})));
    // Waits until the encoders are really stopped, because a stopped process does not act on most
    // signals until it is continued.
    ASSERT_TRUE(QTest::qWaitFor([] { return allStopped(encoderGroups()); }, 30000));

    paused.reset();
    // Checked without waiting, so the destructor itself has to end the encoders and reap them: a
    // zombie would still be listed in /proc.
    EXPECT_TRUE(encoderGroups().isEmpty());
    EXPECT_TRUE(outputFolder().isEmpty()) << outputFolder().join(u' ').toStdString();
}
