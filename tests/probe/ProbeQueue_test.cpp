/*
 * Runs lists of files through a ProbeQueue and checks what it hands on: one answer per entry in
 * list order, then a single finished signal that tells whether it was stopped. One test mixes
 * slow, missing and repeated files; the other stops the queue while a scripted encoder sleeps. The
 * fixture collects the signals, and its count of finished signals adds up over all queues of a
 * test.
 */
#include "probe/ProbeQueue.h"
#include "support/AppFixture.h"
#include "support/Clips.h"
#include "support/FakeEncoder.h"

#include <QFile>
#include <QLocale>
#include <QTest>

#include <csignal>

namespace {

class ProbeQueueTest : public AppFixture {
  protected:
    // The time limit and the scripted answers are undone first, while the fixture they belong to
    // still stands.
    void TearDown() override {
        m_probeTimeLimit = kDefaultProbeTimeLimit;
        fakeEncoder::clearScripts(m_app.probes);
        AppFixture::TearDown();
    }

    struct Answer {
        qsizetype index;
        VideoInfoPtr info;
        qsizetype answeredBefore; // answers that had arrived when this one was handed on
    };

    // Runs a queue over paths to its end; the answers in the order they were handed on.
    QList<Answer> probeAll(ProbeQueue& queue, const QStringList& paths) {
        QList<Answer> answers;
        QObject::connect(&queue, &ProbeQueue::probed,
                         [&](qsizetype index, const VideoInfoPtr& info) {
                             answers.append({index, info, queue.answered()});
                         });
        QObject::connect(&queue, &ProbeQueue::finished, [&](bool stopped) {
            ++finishedCount;
            stoppedAtEnd = stopped;
        });
        // The signals are connected before the start, since an empty list is finished at once.
        queue.start(paths);
        // The count is not reset between calls, so for a second queue in the same test this
        // returns without waiting.
        EXPECT_TRUE(QTest::qWaitFor([&] { return finishedCount > 0; }, 120000));
        return answers;
    }

    int finishedCount = 0;
    bool stoppedAtEnd = false;
};

TEST_F(ProbeQueueTest, AnswersComeInTheListsOrderWhateverOrderTheProbesEndIn) {
    // The endless source would never finish by itself; this limit ends its probe and appears in
    // the error text expected below.
    m_probeTimeLimit = std::chrono::milliseconds(4000);
    const QString endless = clips::makeEndlessSource(m_dir.path(), QStringLiteral("endless"));
    const QString small = path(QStringLiteral("small.mp4"));
    const QString wide = path(QStringLiteral("wide clip.mkv"));
    ASSERT_FALSE(endless.isEmpty());
    ASSERT_TRUE(clips::makeClip(small, 1.0));
    ASSERT_TRUE(clips::makeClip(wide, 2.0, QStringLiteral("176x144"), false));
    const QString missing = path(QStringLiteral("missing.mp4"));

    ProbeQueue queue(probeSettings(), 3);
    // The same path twice must give two answers, each with its own index.
    const QStringList paths{endless, small, missing, wide, small};
    const QList<Answer> answers = probeAll(queue, paths);

    ASSERT_EQ(answers.size(), paths.size());
    for (qsizetype i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers.at(i).index, i);
        EXPECT_EQ(answers.at(i).info->filePath, paths.at(i));
    }
    // The slow first file held back the answers that came before it.
    EXPECT_GE(answers.first().answeredBefore, 2);
    // The number is written in the system's locale, so the expected text is built the same way.
    EXPECT_EQ(answers.at(0).info->errorText,
              QStringLiteral("The file could not be read within %1 seconds.")
                  .arg(QLocale::system().toString(4.0, 'g', 6)));
    EXPECT_EQ(answers.at(1).info->durationText(), QStringLiteral("00:00:01"));
    EXPECT_EQ(answers.at(2).info->errorText, QStringLiteral("Can't access file."));
    EXPECT_EQ(answers.at(3).info->videoWidth, 176);
    EXPECT_TRUE(answers.at(4).info->isValid);
    EXPECT_EQ(queue.answered(), paths.size());
    EXPECT_EQ(finishedCount, 1);
    EXPECT_FALSE(stoppedAtEnd);

    // An empty list is done at once.
    ProbeQueue empty(probeSettings());
    EXPECT_TRUE(probeAll(empty, {}).isEmpty());
    EXPECT_EQ(finishedCount, 2);
}

TEST_F(ProbeQueueTest, AStopEndsTheRunningEncodersAndHandsNothingMoreOn) {
    const QString marker = path(QStringLiteral("encoder pid"));
    fakeEncoder::setProbeScript(m_app.probes, {QStringLiteral("mark"), marker,
                                               QStringLiteral("sleep"), QStringLiteral("600000")});
    m_app.folders.encoderPath = fakeEncoder::installAsEncoder(path(QStringLiteral("program")));
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());

    // Held by pointer so that the test can destroy the queue midway and look at what is left.
    auto queue = std::make_unique<ProbeQueue>(probeSettings(), 2);
    qsizetype handed = 0;
    QObject::connect(queue.get(), &ProbeQueue::probed, [&] { ++handed; });
    QObject::connect(queue.get(), &ProbeQueue::finished, [&](bool stopped) {
        ++finishedCount;
        stoppedAtEnd = stopped;
    });
    queue->start({clip, clip, clip, clip});
    // The marker shows that an encoder has started; stopping sooner might find none to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 60000));
    queue->stop();
    // No events are processed in between, so finished must be emitted within stop itself.
    EXPECT_EQ(finishedCount, 1);
    EXPECT_TRUE(stoppedAtEnd);
    EXPECT_TRUE(queue->isFinished());
    queue.reset(); // waits for the ended probes

    QFile pidFile(marker);
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = static_cast<pid_t>(pidFile.readAll().toLongLong());
    // An empty or unreadable marker gives 0, and kill with 0 would address the test's own process
    // group.
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only asks whether the process exists. An ended process not yet
    // waited for would still count as existing.
    EXPECT_NE(::kill(pid, 0), 0) << "an encoder still runs";
    QTest::qWait(50); // nothing queued is handed on after the stop
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(finishedCount, 1);
}

} // namespace
