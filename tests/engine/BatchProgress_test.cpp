#include "engine/BatchQueue.h"
#include "support/AppFixture.h"
#include "support/FakeEncoder.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QFile>
#include <QLocale>

namespace {

// What a batch makes of its encoder's output: the bar, the share done, the status line and the
// log. One file of forty seconds, whose encoder writes a chunk and then its output.
class BatchProgressTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_app.folders.encoderPath = fakeEncoder::installAsEncoder(path(QStringLiteral("program")));
        fakeEncoder::setProbeScript(
            m_app.probes,
            {QStringLiteral("out"),
             QStringLiteral("  Duration: 00:00:40.00, start: 0.000000, bitrate: 5 kb/s\\n"
                            "  Stream #0:0: Video: mpeg4, yuv420p, 160x120, 25 tbr\\n")});
        host.folder = m_app.settings.outputFolder();
        host.settings = &m_app.settings;
        host.probe = probeSettings();
        auto preset = std::make_shared<Preset>();
        preset->name = QStringLiteral("Small");
        host.presets.insert(preset->name, preset);
        QFile(path(QStringLiteral("a.avi"))).open(QIODevice::WriteOnly);
    }
    void TearDown() override {
        fakeEncoder::clearScripts(m_app.probes);
        AppFixture::TearDown();
    }
    // Converts a.avi of duration while its encoder writes chunk (escaped as the script takes it).
    void convertWith(const QString& chunk,
                     std::optional<std::chrono::milliseconds> duration = std::chrono::seconds(40)) {
        view = RecordingView();
        fakeEncoder::setConvertScript(
            {QStringLiteral("out"), chunk, QStringLiteral("touch-output")});
        auto video = std::make_shared<VideoInfo>();
        video->filePath = path(QStringLiteral("a.avi"));
        video->duration = duration;
        view.run(host.request({video}));
    }
    // The bar's values while the file converted (the batch's end fills it).
    QList<int> valuesWhileConverting() const { return view.values.mid(0, view.values.size() - 1); }
    static QString percent(double value) {
        return QLocale::system().toString(value, 'f', 1) + u'%';
    }

    ScriptedDesktop desktop;
    RecordingHost host;
    RecordingView view;
};

const QString kStatus =
    QStringLiteral("frame=  120 fps=0.0 q=2.0 size=     100kB time=4.80 bitrate= 170.7kbits/s");

} // namespace

TEST_F(BatchProgressTest, MovesTheBarByTheBatchAndShowsTheStatusLine) {
    convertWith(kStatus + QStringLiteral("\\r"));
    EXPECT_TRUE(view.details.contains(kStatus));
    EXPECT_EQ(valuesWhileConverting(), QList<int>{5}); // 4.8 as the bar holds it
    EXPECT_EQ(view.tooltip, percent(12.5));
    EXPECT_EQ(view.caption, QStringLiteral("Progress - ") + percent(12.5));
    EXPECT_EQ(view.value, 40);
}

TEST_F(BatchProgressTest, ReadsEachChunkOnItsOwn) {
    const struct {
        const char* name;
        const char* chunk;
        const char* detail; // expected status line, or none
        QList<int> values;  // the bar while converting
    } cases[] = {
        {"clock time",
         "frame=  9 time=00:00:04.80 bitrate=1\\r",
         "frame=  9 time=00:00:04.80 bitrate=1",
         {5}},
        {"first of two lines",
         "frame=  1 time=1.00 a\\rframe=  2 time=2.00 b\\r",
         "frame=  1 time=1.00 a",
         {1}},
        {"beyond the file's end",
         "frame=  4 time=00:01:10.00 x\\r",
         "frame=  4 time=00:01:10.00 x",
         {40}},
        {"no frame word", "size=  2kB time=10.00 bitrate=1\\r", nullptr, {10}},
        {"no time", "frame=  5 fps=1\\r", nullptr, {}},
        {"not available",
         "frame=  6 time=N/A bitrate=N/A\\r",
         "frame=  6 time=N/A bitrate=N/A",
         {}},
        {"negative start", "frame=  0 time=-00:00:00.02 b\\r", "frame=  0 time=-00:00:00.02 b", {}},
        // The bar holds whole seconds, halves going to the even neighbour.
        {"half down to even", "frame=  8 time=2.50 x\\r", "frame=  8 time=2.50 x", {2}},
        {"half up to even", "frame=  9 time=3.50 x\\r", "frame=  9 time=3.50 x", {4}},
    };
    for (const auto& c : cases) {
        convertWith(QString::fromLatin1(c.chunk));
        const QStringList lines = view.details.mid(1); // after "Initializing ..."
        EXPECT_EQ(lines, c.detail ? QStringList{QString::fromLatin1(c.detail)} : QStringList())
            << c.name;
        EXPECT_EQ(valuesWhileConverting(), c.values) << c.name;
        QFile::remove(host.folder + QStringLiteral("/a.mp4"));
    }
}

TEST_F(BatchProgressTest, LogsEveryChunk) {
    convertWith(QStringLiteral("Input #0, avi\\n") + kStatus + QStringLiteral("\\r"));
    QFile log(m_app.settings.outputFolder() + QStringLiteral("/log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains(") Input #0, avi\n" + kStatus.toUtf8() + "\r\n"))
        << text.toStdString();
}

TEST_F(BatchProgressTest, ADurationThatIsNoTimeMovesNothing) {
    convertWith(kStatus + QStringLiteral("\\r"), std::nullopt);
    EXPECT_TRUE(valuesWhileConverting().isEmpty());
    EXPECT_EQ(view.fileBar, 100);
    EXPECT_EQ(view.statusLines.first(), QStringLiteral("Converting a.avi ... Done."));
}

TEST_F(BatchProgressTest, APriorityRefusalShowsTheLevelInForceAndHoldsTheStatusLine) {
    const QString go = path(QStringLiteral("go"));
    fakeEncoder::setConvertScript({QStringLiteral("await-file"), go, QStringLiteral("out"),
                                   kStatus + QStringLiteral("\\r"),
                                   QStringLiteral("touch-output")});
    const PriorityOutcome refused{PriorityLevel::High, PriorityLevel::Normal,
                                  QStringLiteral("this user may not raise a priority")};
    const QString refusal = QStringLiteral("Could not change the process priority to High: this "
                                           "user may not raise a priority. It stays at Normal.");
    qsizetype detailsAfterRefusal = 0;
    view.onPriorityShown = [&](PriorityLevel) {
        if (view.prioritiesShown.size() != 1)
            return;
        // The encoder reports once the level it started at has been told.
        auto* queue = view.batch->findChild<BatchQueue*>();
        ASSERT_NE(queue, nullptr);
        queue->priorityApplied(refused);
        detailsAfterRefusal = view.details.size();
        // The same refusal again (the next file's encoder): the list shows it, the line is not
        // said again.
        queue->priorityApplied(refused);
        QFile(go).open(QIODevice::WriteOnly);
    };
    auto video = std::make_shared<VideoInfo>();
    video->filePath = path(QStringLiteral("a.avi"));
    video->duration = std::chrono::seconds(40);
    view.run(host.request({video}));
    EXPECT_EQ(view.prioritiesShown, QList<PriorityLevel>(3, PriorityLevel::Normal));
    EXPECT_EQ(view.details.size(), detailsAfterRefusal);
    // The encoder's status line moved the bar but left the reason readable.
    EXPECT_EQ(view.details.last(), refusal);
    EXPECT_EQ(valuesWhileConverting(), QList<int>{5});
}

TEST_F(BatchProgressTest, ABatchStoppedShowsWhereItStoppedWithoutATimeLeft) {
    auto video = std::make_shared<VideoInfo>();
    video->filePath = path(QStringLiteral("a.avi"));
    video->duration = std::chrono::seconds(40);
    // Before its first file: nothing to tell.
    view.onShowProgress = [this] { view.batch->requestAbort(); };
    view.run(host.request({video}));
    EXPECT_EQ(view.timings, QStringList{QString()});
    // During its file: the position and the time so far.
    view = RecordingView();
    fakeEncoder::setConvertScript({QStringLiteral("out"), kStatus + QStringLiteral("\\r"),
                                   QStringLiteral("sleep"), QStringLiteral("600000")});
    view.onDetail = [this](const QString&) { view.batch->requestAbort(); };
    view.run(host.request({video}));
    EXPECT_EQ(view.timings.last(), QStringLiteral("File 1 of 1 \u00b7 0:00 elapsed"));
}
