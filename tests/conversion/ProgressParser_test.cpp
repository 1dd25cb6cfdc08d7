#include "conversion/BatchRun.h"
#include "conversion/Conversion.h"
#include "support/AppFixture.h"
#include "support/RecordingView.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

namespace {

class ProgressParser : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        auto video = std::make_shared<VideoInfo>();
        video->duration = QStringLiteral("00:00:40");
        host.folder = appState().outputFolder;
        run.CurrentVideo = video;
        run.DoneSeconds = 60;
        run.TotalSeconds = 200;
        view.details = {QStringLiteral("before")};
        view.caption = QStringLiteral("Progress - 0.0%");
    }
    void parse(const QByteArray& chunk) { Conversion::parseProgress(chunk, run); }
    static QString percent(double value) {
        return QLocale::system().toString(value, 'f', 1) + u'%';
    }
    RecordingHost host;
    RecordingView view;
    BatchRun run{host, view};
};

const QByteArray kStatus =
    "frame=  120 fps=0.0 q=2.0 size=     100kB time=4.80 bitrate= 170.7kbits/s";

} // namespace

TEST_F(ProgressParser, MovesTheBarByTheBatchAndShowsTheStatusLine) {
    parse(kStatus + "\r");
    EXPECT_EQ(view.details.last(), QString::fromLatin1(kStatus));
    EXPECT_EQ(view.value, 65); // 64.8 as the bar holds it
    EXPECT_EQ(view.tooltip, percent(32.5));
    EXPECT_EQ(view.caption, QStringLiteral("Progress - ") + percent(32.5));
}

TEST_F(ProgressParser, ReadsEachChunkOnItsOwn) {
    const struct {
        const char* name;
        QByteArray chunk;
        const char* detail; // expected last detail
        int value;          // expected bar value (0: unchanged)
    } cases[] = {
        {"clock time", "frame=  9 time=00:00:04.80 bitrate=1\r",
         "frame=  9 time=00:00:04.80 bitrate=1", 65},
        {"first of two lines", "frame=  1 time=1.00 a\rframe=  2 time=2.00 b\r",
         "frame=  1 time=1.00 a", 61},
        {"value cut off", "\nframe=  3 time=3.0", "frame=  3 time=3.0", 0},
        {"beyond the file's end", "frame=  4 time=00:01:10.00 x\r", "frame=  4 time=00:01:10.00 x",
         100},
        {"no frame word", "size=  2kB time=10.00 bitrate=1\r", "before", 70},
        {"no time", "frame=  5 fps=1\r", "before", 0},
        {"not available", "frame=  6 time=N/A bitrate=N/A\r", "frame=  6 time=N/A bitrate=N/A", 0},
        {"negative start", "frame=  0 time=-00:00:00.02 b\r", "frame=  0 time=-00:00:00.02 b", 0},
        {"line feeds removed", "\nframe=  7\n time=5.00 x", "frame=  7 time=5.00 x", 65},
        // The bar holds whole seconds, halves going to the even neighbour.
        {"half down to even", "frame=  8 time=2.50 x\r", "frame=  8 time=2.50 x", 62},
        {"half up to even", "frame=  9 time=3.50 x\r", "frame=  9 time=3.50 x", 64},
    };
    for (const auto& c : cases) {
        view.details = {QStringLiteral("before")};
        view.value = 0;
        parse(c.chunk);
        EXPECT_EQ(view.details.last(), QString::fromLatin1(c.detail)) << c.name;
        EXPECT_EQ(view.value, c.value) << c.name;
    }
}

TEST_F(ProgressParser, LogsEveryChunk) {
    parse("Input #0, avi\n");
    parse(kStatus + "\r");
    QCoreApplication::processEvents(); // the runner's next pass writes out what has gathered
    QFile log(appState().outputFolder + QStringLiteral("/log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains(") Input #0, avi\n\r\n"));
    EXPECT_TRUE(text.contains(") " + kStatus + "\r\r\n"));
}

TEST_F(ProgressParser, FailingStepsAreSkippedNotRaised) {
    // No log folder: the bar still moves.
    host.folder = path(QStringLiteral("gone"));
    parse(kStatus + "\r");
    EXPECT_EQ(view.value, 65);
    host.folder = appState().outputFolder;
    // A duration that is no time: nothing moves, nothing is raised.
    view.value = 0;
    run.CurrentVideo->duration = QStringLiteral("N/A");
    EXPECT_NO_THROW(parse(kStatus + "\r"));
    EXPECT_EQ(view.value, 0);
}

TEST_F(ProgressParser, APriorityRefusalShowsTheLevelInForceAndHoldsTheDetailLine) {
    run.setPriority(0);
    run.priorityApplied({PriorityLevel::High, PriorityLevel::Normal,
                         QStringLiteral("this user may not raise a priority")});
    EXPECT_EQ(view.prioritiesShown, QList<int>{2});
    EXPECT_EQ(run.Priority, PriorityLevel::High); // a new encoder starts at the choice
    const QString refusal = QStringLiteral("Could not change the process priority to High: this "
                                           "user may not raise a priority. It stays at Normal.");
    EXPECT_EQ(view.details.last(), refusal);
    // The next file's encoder refused the same: the list shows it, the line is not said again.
    const qsizetype detailsBefore = view.details.size();
    run.priorityApplied({PriorityLevel::High, PriorityLevel::Normal,
                         QStringLiteral("this user may not raise a priority")});
    EXPECT_EQ(view.prioritiesShown, (QList<int>{2, 2}));
    EXPECT_EQ(view.details.size(), detailsBefore);

    // The encoder's status lines move the bar but leave the reason readable for a while.
    parse(kStatus + "\r");
    EXPECT_EQ(view.details.last(), refusal);
    EXPECT_EQ(view.value, 65);

    // An applied level only shows in the list.
    run.setPriority(4);
    run.priorityApplied({PriorityLevel::Idle, PriorityLevel::Idle, QString()});
    EXPECT_EQ(view.prioritiesShown, (QList<int>{2, 2, 4}));
    EXPECT_EQ(run.Priority, PriorityLevel::Idle);
    EXPECT_EQ(view.details.last(), refusal);

    run.detailHeldUntil = QDeadlineTimer(0); // the reason has been shown long enough
    parse(kStatus + "\r");
    EXPECT_EQ(view.details.last(), QString::fromLatin1(kStatus));
}

TEST_F(ProgressParser, ABatchStoppedBeforeItsEndShowsWhereItStoppedWithoutATimeLeft) {
    run.FileCount = 3;
    run.showStopped(); // before its first file: nothing to tell
    EXPECT_EQ(view.timings.last(), QString());
    run.startClock();
    run.FilePosition = 2;
    view.setTiming(QStringLiteral("File 2 of 3 \u00b7 1:05 elapsed \u00b7 about 25 min left"));
    run.showStopped();
    EXPECT_EQ(view.timings.last(), QStringLiteral("File 2 of 3 \u00b7 0:00 elapsed"));
}
