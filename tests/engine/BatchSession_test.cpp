/*
 * Runs whole batches through a BatchSession against a scripted encoder and checks the result, the
 * model and the signals. The fixture prepares two files of ten seconds each; run() starts a
 * request, waits in a local event loop until the session signals its end and hands back the
 * result. The session is a member of the fixture, so its model can still be read after the batch
 * and a second batch can be started on it.
 */
#include "engine/BatchSession.h"
#include "support/AppFixture.h"
#include "support/FakeEncoder.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QEventLoop>
#include <QFile>

namespace {

// The session with a stand-in encoder: a.avi converts, b.avi's encoder fails.
class BatchSessionTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        appState().encoderPath = fakeEncoder::installAsEncoder(path(QStringLiteral("program")));
        // The output step stands before the check on the input, so it runs for both files; only
        // b.avi then goes on to exit with status 1.
        fakeEncoder::setConvertScript({QStringLiteral("touch-output"), QStringLiteral("if-input"),
                                       QStringLiteral("b.avi"), QStringLiteral("exit"),
                                       QStringLiteral("1")});
        fakeEncoder::setProbeScript(
            {QStringLiteral("require-content"), QStringLiteral("out"),
             QStringLiteral("  Duration: 00:00:10.00, start: 0.000000, bitrate: 5 kb/s\\n"
                            "  Stream #0:0: Video: mpeg4, yuv420p, 160x120, 25 tbr\\n")});
        host.folder = appState().outputFolder;
        auto preset = std::make_shared<Preset>();
        preset->name = QStringLiteral("Small");
        preset->extension = QStringLiteral("mp4");
        host.presets.insert(preset->name, preset);
        // The files on disk are empty and their duration is set by hand. Two times ten seconds
        // gives the 20 at which the batch's bar must end.
        for (const char* name : {"a.avi", "b.avi"}) {
            auto video = std::make_shared<VideoInfo>();
            video->filePath = path(QString::fromLatin1(name));
            QFile(video->filePath).open(QIODevice::WriteOnly);
            video->duration = std::chrono::seconds(10);
            videos.append(video);
        }
    }
    void TearDown() override {
        fakeEncoder::clearScripts();
        AppFixture::TearDown();
    }
    // Runs request until the session has ended it; beforeFirstFile runs right after the start.
    BatchResult run(BatchRequest request, const std::function<void()>& beforeFirstFile = {}) {
        BatchResult result;
        QEventLoop loop;
        // Connected before start() so that the end cannot be missed. The end has to arrive from
        // within exec(), because a quit() called earlier has no effect and the loop would then go
        // on waiting. The loop is also the context object, which ties the connection to this one
        // call.
        const QMetaObject::Connection heard =
            QObject::connect(&session, &BatchSession::ended, &loop, [&](const BatchResult& ended) {
                result = ended;
                loop.quit();
            });
        // The request must be one that the session accepts, since exec() below returns only on the
        // ended signal.
        EXPECT_TRUE(session.start(std::move(request)));
        EXPECT_TRUE(session.isRunning());
        if (beforeFirstFile)
            beforeFirstFile();
        loop.exec();
        QObject::disconnect(heard);
        EXPECT_FALSE(session.isRunning());
        return result;
    }
    QList<BatchModel::State> states() {
        QList<BatchModel::State> list;
        for (int row = 0; row < session.model().rowCount(); ++row)
            list.append(session.model().state(row));
        return list;
    }
    QVariant modelData(int row, int role) {
        return session.model().data(session.model().index(row), role);
    }

    ScriptedDesktop desktop;
    RecordingHost host;
    QList<VideoInfoPtr> videos;
    BatchSession session;
};

} // namespace

TEST_F(BatchSessionTest, TheModelTellsHowEachFileEnded) {
    const BatchResult result = run(host.request(videos));
    ASSERT_EQ(result.files.size(), 2);
    EXPECT_EQ(states(),
              QList<BatchModel::State>({BatchModel::State::Done, BatchModel::State::Failed}));
    EXPECT_EQ(modelData(0, Qt::DisplayRole).toString(), QStringLiteral("a.avi"));
    EXPECT_EQ(modelData(0, BatchModel::InputRole).toString(), videos.at(0)->filePath);
    EXPECT_EQ(modelData(0, BatchModel::OutputRole).toString(), result.files.at(0).outputPath);
    EXPECT_TRUE(QFile::exists(result.files.at(0).outputPath));
    EXPECT_EQ(modelData(0, BatchModel::PercentRole).toInt(), 100);
    EXPECT_EQ(modelData(1, BatchModel::ReasonRole).toString(),
              QStringLiteral("The encoder ended with exit status 1."));
    // The whole batch done: the last step says so in the front ends' words.
    EXPECT_EQ(session.progress().barValue, 20);
    EXPECT_TRUE(session.progress().timing.startsWith(QStringLiteral("File 2 of 2")));
}

TEST_F(BatchSessionTest, AbortedBeforeItsFirstFileEveryFileIsSkipped) {
    // The abort comes after start() has returned but before the event loop runs, so no file has
    // begun. That is why both end as Skipped and not as Aborted.
    const BatchResult result = run(host.request(videos), [this] { session.requestAbort(); });
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(states(),
              QList<BatchModel::State>({BatchModel::State::Skipped, BatchModel::State::Skipped}));
}

// What the user must be told at once comes as an event; the engine itself shows nothing.
TEST_F(BatchSessionTest, AFileThatCannotBeConvertedAtAllIsAnEventNotAWindow) {
    // The host knows only the preset "Small", so the lookup fails for each file in turn. The
    // message is therefore expected twice, and the batch still goes through to its end.
    host.preset = QStringLiteral("Gone");
    QStringList told;
    QObject::connect(&session, &BatchSession::convertError,
                     [&told](const QString& message) { told.append(message); });
    run(host.request(videos));
    EXPECT_EQ(told, QStringList(2, QStringLiteral("Convert video error: There is no preset named "
                                                  "\"Gone\".")));
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_EQ(states(),
              QList<BatchModel::State>({BatchModel::State::Failed, BatchModel::State::Failed}));
}

TEST_F(BatchSessionTest, OneBatchAtATimeAndNoneWithoutFiles) {
    EXPECT_FALSE(session.start(host.request({})));
    int started = 0;
    // Connected after the empty request was refused, so the count covers the two full runs and the
    // attempt nested in the first one. That attempt must be refused without a started signal,
    // which keeps the count at 1.
    QObject::connect(&session, &BatchSession::started, [&started] { ++started; });
    run(host.request(videos), [this] { EXPECT_FALSE(session.start(host.request(videos))); });
    EXPECT_EQ(started, 1);
    // The next batch starts afresh: its model holds its own files only.
    run(host.request({videos.at(0)}));
    EXPECT_EQ(started, 2);
    // One row, not three: the rows of the first batch are gone.
    EXPECT_EQ(states(), QList<BatchModel::State>{BatchModel::State::Done});
    EXPECT_TRUE(desktop.messages.isEmpty());
}
