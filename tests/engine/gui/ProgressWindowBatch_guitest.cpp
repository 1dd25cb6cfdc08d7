/*
 * Runs a real BatchSession through a real ProgressWindow while a scripted encoder prints one
 * status line and then sleeps, so that a test can act in the middle of a file. The fixture
 * prepares two empty files with a duration of ten seconds; convertActingOnStatus starts the batch,
 * polls the detail label until the encoder's line shows, runs the test's action and returns after
 * batchFinished. The encoder goes on sleeping, so something in a test has to end the batch, and
 * the answer to the confirming question is queued before the click that asks it. The checks then
 * read the window's widgets, the questions asked and the count of dismissed signals.
 */
#include "engine/BatchSession.h"
#include "engine/Conversion.h"
#include "engine/gui/CompletionWindow.h"
#include "engine/gui/ProgressWindow.h"
#include "support/AppFixture.h"
#include "support/FakeEncoder.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A batch driven by the real batch queue through the real progress window, with a stand-in
// encoder that reports once and then works until it is ended.
class ProgressWindowBatch : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_app.folders.encoderPath = fakeEncoder::installAsEncoder(path(QStringLiteral("program")));
        // The doubled backslash hands the script a backslash and an r, not a carriage return. The
        // sleep step keeps the first file running while a test acts on the window.
        fakeEncoder::setConvertScript({QStringLiteral("out"),
                                       QStringLiteral("frame=  1 time=0.50 bitrate=1k\\r"),
                                       QStringLiteral("sleep"), QStringLiteral("600000")});
        host.folder = m_app.settings.outputFolder();
        host.settings = &m_app.settings;
        host.probe = probeSettings();
        auto preset = std::make_shared<Preset>();
        preset->name = QStringLiteral("Small");
        host.presets.insert(preset->name, preset);
        // The files exist but hold nothing, so their duration is set by hand. The encoder's
        // time=0.50 out of 10 seconds gives the 5 percent that the tests look for.
        for (const char* name : {"a.avi", "b.avi"}) {
            auto video = std::make_shared<VideoInfo>();
            video->filePath = path(QString::fromLatin1(name));
            QFile(video->filePath).open(QIODevice::WriteOnly);
            video->duration = std::chrono::seconds(10);
            videos.append(video);
        }
        // Has to exist before the window, which is handed a bare pointer to it. The lambda reads
        // host.folder when it is called, not now.
        completion = std::make_unique<CompletionWindow>([this] { return host.folder; });
        window = std::make_unique<ProgressWindow>(m_app.settings, completion.get(), session);
        QObject::connect(window.get(), &ProgressWindow::dismissed, [this] { ++mainShown; });
    }
    // The window goes first, because it was given a bare pointer to the completion window.
    void TearDown() override {
        window.reset();
        completion.reset();
        fakeEncoder::clearScripts(m_app.probes);
        AppFixture::TearDown();
    }

    // Runs the batch; once the encoder's status line shows, act runs as the user would.
    void convertActingOnStatus(const std::function<void()>& act) {
        auto* detail = window->findChild<QLabel*>(QStringLiteral("lblDetail"));
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        // The timer fires only once an event loop runs, here the one started below. It is stopped
        // before act, so act runs once even if it spins an event loop of its own.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (detail->text().startsWith(QStringLiteral("frame="))) {
                poll.stop();
                act();
            } else if (waited.elapsed() > 60000) { // never hang: end the stand-in
                poll.stop();
                // The answer is queued first because the click raises the question. The confirmed
                // abort ends the batch, and that ends the wait below.
                seam.yesNoAnswers.enqueue(true);
                abortButton()->click();
            }
        });
        poll.start(10);
        QEventLoop loop;
        // With the loop as context object the connection goes when the loop does, so a later
        // signal cannot reach the local variables captured here.
        QObject::connect(window.get(), &ProgressWindow::batchFinished, &loop,
                         [&](const BatchResult& ended) {
                             result = ended;
                             loop.quit();
                         });
        BatchRequest request = host.request(videos);
        window->putChoicesInto(request);
        // Waits only if the batch started. Otherwise act never runs and result keeps its default
        // value.
        if (session.start(std::move(request)))
            loop.exec();
    }
    QStringList statusLines() const {
        QStringList lines;
        auto* list = window->findChild<QListWidget*>(QStringLiteral("listDetails"));
        for (int i = 0; i < list->count(); ++i)
            lines.append(list->item(i)->text());
        return lines;
    }
    // The same button carries "Abort" during a batch and "Close" after it, so the tests use it for
    // both.
    QPushButton* abortButton() const {
        return window->findChild<QPushButton*>(QStringLiteral("btnAbort"));
    }

    ScriptedDesktop seam;
    RecordingHost host;
    QList<VideoInfoPtr> videos;
    BatchSession session;
    std::unique_ptr<CompletionWindow> completion;
    std::unique_ptr<ProgressWindow> window;
    // Copied from batchFinished; stays at its default until a batch has ended.
    BatchResult result;
    int mainShown = 0;
};

} // namespace

TEST_F(ProgressWindowBatch, AbortConfirmedDuringAFileEndsTheBatchAndCloseReturnsToTheMainWindow) {
    convertActingOnStatus([this] {
        seam.yesNoAnswers.enqueue(true);
        abortButton()->click();
    });
    // The running a.avi counts as aborted. The waiting b.avi never started, so it has no line of
    // its own and counts as skipped: 0 + 1 + 1 makes the 2 files.
    EXPECT_EQ(statusLines(), QStringList({QStringLiteral("Converting a.avi ... Aborted."),
                                          QStringLiteral("The convert process aborted by user."),
                                          QStringLiteral("0 of 2 files converted, 1 aborted, "
                                                         "1 skipped.")}));
    EXPECT_EQ(seam.questions.size(), 1);
    EXPECT_EQ(abortButton()->text(), QStringLiteral("Close"));
    EXPECT_FALSE(window->isConverting());
    EXPECT_TRUE(window->isVisible());
    // A confirmed abort through the button leaves the window open to show the result; the next
    // click, on what is now Close, dismisses it.
    EXPECT_EQ(mainShown, 0);

    abortButton()->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(mainShown, 1);
}

TEST_F(ProgressWindowBatch, BelowTheControlsTheFilesPositionTimeAndBarShow) {
    QString timing;
    int fileBar = -1;
    convertActingOnStatus([this, &timing, &fileBar] {
        // Both values are read inside the action, while the first file still runs and before the
        // abort can change them.
        timing = window->findChild<QLabel*>(QStringLiteral("lblTiming"))->text();
        fileBar = window->findChild<QProgressBar*>(QStringLiteral("prgFile"))->value();
        seam.yesNoAnswers.enqueue(true);
        abortButton()->click();
    });
    EXPECT_TRUE(timing.startsWith(QStringLiteral("File 1 of 2 \u00b7 0:0")))
        << timing.toStdString();
    EXPECT_EQ(fileBar, 5); // half a second of ten
}

TEST_F(ProgressWindowBatch, CloseBoxDuringAFileReturnsToTheMainWindowAtOnce) {
    bool backAtOnce = false;
    convertActingOnStatus([this, &backAtOnce] {
        seam.yesNoAnswers.enqueue(true);
        // sendEvent delivers the event before it returns, so the line after it sees the window as
        // the close handler left it, with the batch still to report its end.
        QCloseEvent close;
        QCoreApplication::sendEvent(window.get(), &close);
        backAtOnce = !window->isVisible() && mainShown == 1;
    });
    EXPECT_TRUE(backAtOnce);
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(mainShown, 1); // the ending batch does not bring it back a second time
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isConverting());
}

TEST_F(ProgressWindowBatch, PauseHoldsTheBatchUntilResumeAndTheFileListSkipsTheRunningFile) {
    QStringList pauseButton;
    QList<bool> pausedSeen;
    QStringList filesShown;
    // The second file is aborted once it runs.
    QObject::connect(&session, &BatchSession::fileStarted, window.get(), [this](qsizetype index) {
        // The index counts from 0, so 1 is b.avi. The zero timer lets the handlers of fileStarted
        // return before the abort is clicked.
        if (index == 1)
            QTimer::singleShot(0, window.get(), [this] {
                seam.yesNoAnswers.enqueue(true);
                abortButton()->click();
            });
    });
    convertActingOnStatus([&] {
        auto* pause = window->findChild<QPushButton*>(QStringLiteral("btnPause"));
        // The first click pauses and the second resumes, which gives true, then false. The caption
        // has the ampersand of its keyboard shortcut, the accessible name does not.
        for (int click = 0; click < 2; ++click) {
            pause->click();
            pausedSeen.append(session.isPaused());
            pauseButton << pause->text() << pause->accessibleName();
        }
        auto* list = window->findChild<QListView*>(QStringLiteral("listFiles"));
        for (int row = 0; row < list->model()->rowCount(); ++row)
            filesShown.append(list->model()->index(row, 0).data().toString());
        // Row 0 is a.avi, the running file. Skipping it lets the batch go on to b.avi, where the
        // handler connected above aborts.
        list->setCurrentIndex(list->model()->index(0, 0));
        window->findChild<QPushButton*>(QStringLiteral("btnSkipFile"))->click();
    });
    EXPECT_EQ(pausedSeen, QList<bool>({true, false}));
    EXPECT_EQ(pauseButton, QStringList({QStringLiteral("&Resume"), QStringLiteral("Resume"),
                                        QStringLiteral("&Pause"), QStringLiteral("Pause")}));
    EXPECT_EQ(filesShown,
              QStringList({QStringLiteral("a.avi  -  5%"), QStringLiteral("b.avi  -  Waiting")}));
    EXPECT_EQ(statusLines(), QStringList({QStringLiteral("Converting a.avi ... Skipped."),
                                          QStringLiteral("Converting b.avi ... Aborted."),
                                          QStringLiteral("The convert process aborted by user."),
                                          QStringLiteral("0 of 2 files converted, 1 aborted, "
                                                         "1 skipped.")}));
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("btnPause"))->isEnabled());
}

TEST_F(ProgressWindowBatch, TheWindowTakesDroppedFilesOnlyWhileABatchRuns) {
    const QString dropped = path(QStringLiteral("c.avi"));
    QFile(dropped).open(QIODevice::WriteOnly);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    // Sends the enter event and then the drop, the order of a real drag, and reports true only if
    // the window accepted both.
    const auto dropAccepted = [&] {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
        return enter.isAccepted() && drop.isAccepted();
    };
    bool whileRunning = false;
    convertActingOnStatus([&] {
        whileRunning = dropAccepted();
        seam.yesNoAnswers.enqueue(true);
        abortButton()->click();
    });
    EXPECT_TRUE(whileRunning);
    // The same two events are sent again after the batch has ended, and now they have to be
    // refused.
    EXPECT_FALSE(dropAccepted());
}
