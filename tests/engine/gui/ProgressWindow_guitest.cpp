/*
 * Tests ProgressWindow in two ways. Most tests play the batch themselves: startBatch takes the
 * window's choices, marks it converting with a new RecordingControl and shows it, the test calls
 * the window's methods as a batch would, and markNotConverting stands for the end. The others
 * start a real BatchSession with small shell scripts as the encoder and let an event loop run
 * until the batch is over. ScriptedDesktop answers questions and records notifications, so an
 * answer is queued before the click that asks, unless the test holds the question open.
 */
#include "engine/BatchControl.h"
#include "engine/BatchNotice.h"
#include "engine/BatchRequest.h"
#include "engine/BatchResult.h"
#include "engine/BatchSession.h"
#include "engine/ProgressShown.h"
#include "engine/gui/CompletionWindow.h"
#include "engine/gui/ProgressWindow.h"
#include "platform/ProcessPriority.h"
#include "support/AppFixture.h"
#include "support/ModalClick.h"
#include "support/ScriptedDesktop.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A batch as the window's choices reach it.
class RecordingControl : public BatchControl {
  public:
    // Records the request and ends nothing, so the window stays converting until the test calls
    // markNotConverting.
    void requestAbort() override { aborted = true; }
    // Sets both fields: priority keeps the level last chosen, while pending tells whether a
    // request came since the test last cleared it.
    void setPriority(PriorityLevel level) override {
        priority = level;
        pending = priority;
    }
    void setWhenDone(WhenDone choice) override { whenDone = choice; }
    void setPaused(bool stopped) override { paused = stopped; }

    bool aborted = false;
    bool paused = false;
    PriorityLevel priority = PriorityLevel::Normal;
    std::optional<PriorityLevel> pending; // the last level asked for, until a test clears it
    WhenDone whenDone = WhenDone::Nothing;
};

class ProgressWindowTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Index 2 is Normal and index 0 is "Do nothing". They are set before makeWindow because
        // the window reads the settings as it is created.
        m_app.settings.setPriorityIndex(2);
        m_app.settings.setWhenDoneIndex(0);
        makeWindow();
    }
    void TearDown() override {
        run.reset();
        // Goes before the completion window, to which it was given a bare pointer.
        window.reset();
        completion.reset();
        AppFixture::TearDown();
    }

    void makeWindow() {
        // Tests call this again after changing the settings. The old window has to go before its
        // completion window is replaced on the next line.
        window.reset();
        completion = std::make_unique<CompletionWindow>([] { return QStringLiteral("/out"); });
        window = std::make_unique<ProgressWindow>(m_app.settings, completion.get(), session);
        QObject::connect(window.get(), &ProgressWindow::dismissed, [this] { ++mainShown; });
    }

    // Looks the widget up by object name and type, so a wrong name or a changed widget class fails
    // the test with that name. EXPECT is used because ASSERT works only in functions that return
    // nothing.
    template <typename T> T* child(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString abortCaption() const { return child<QPushButton>("btnAbort")->text(); }
    QStringList statusLines() const {
        QStringList lines;
        auto* list = child<QListWidget>("listDetails");
        for (int i = 0; i < list->count(); ++i)
            lines.append(list->item(i)->text());
        return lines;
    }
    // What the window does at the start of a batch, which takes the lists' choices with its
    // request.
    void startBatch() {
        BatchRequest request;
        window->putChoicesInto(request);
        // A new control for each batch, so that no abort or priority request of the batch before
        // carries over.
        run = std::make_unique<RecordingControl>();
        // Choices made before the start come with the request and not through setPriority, so they
        // are copied here and pending stays empty.
        run->priority = request.priority;
        run->whenDone = request.whenDone;
        window->markConverting(*run);
        window->showProgress();
    }
    // A real batch, as the main window starts one.
    bool runBatch(BatchRequest request) {
        // The request is taken by value, so the window can write its choices into this copy before
        // it is moved into the session.
        window->putChoicesInto(request);
        return session.start(std::move(request));
    }
    int priorityIndex() const { return child<QComboBox>("cmbPriority")->currentIndex(); }
    int whenDoneIndex() const { return child<QComboBox>("cmbDone")->currentIndex(); }
    QProgressBar* bar() const { return child<QProgressBar>("prgOverall"); }
    // Delivers a close event directly and returns whether the window accepted it; false means that
    // it refused to close for now.
    bool closeWithCloseBox() {
        QCloseEvent event;
        QCoreApplication::sendEvent(window.get(), &event);
        return event.isAccepted();
    }

    ScriptedDesktop seam;
    BatchSession session;
    std::unique_ptr<CompletionWindow> completion;
    std::unique_ptr<ProgressWindow> window;
    std::unique_ptr<RecordingControl> run; // the batch the window was last marked converting for
    int mainShown = 0;                     // the window went and the others came back
};

} // namespace

TEST_F(ProgressWindowTest, CreationCopiesTheSettingsIntoItsListsAndAsksForThatPriority) {
    m_app.settings.setPriorityIndex(4);
    m_app.settings.setWhenDoneIndex(3);
    // The window made in SetUp has already read the older settings, so a new one is needed to see
    // indexes 4 and 3.
    makeWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Conversion Progress"));
    EXPECT_EQ(child<QComboBox>("cmbPriority")->currentText(), QStringLiteral("Idle"));
    EXPECT_EQ(child<QComboBox>("cmbDone")->currentText(), QStringLiteral("Enter stand by"));
    EXPECT_EQ(priorityIndex(), 4);
    EXPECT_EQ(whenDoneIndex(), 3);
    EXPECT_EQ(child<QLabel>("lblDetail")->text(), QStringLiteral("Initializing ..."));
    EXPECT_EQ(child<QGroupBox>("grpProgress")->title(), QStringLiteral("Progress - 0.0%"));
    EXPECT_EQ(abortCaption(), QStringLiteral("Abort"));
    EXPECT_FALSE(window->isConverting());
    // A batch takes both choices as it starts.
    startBatch();
    // Index 4 arrives as Idle and index 3 as StandBy, taken from the lists by putChoicesInto.
    EXPECT_EQ(run->priority, PriorityLevel::Idle);
    EXPECT_EQ(run->whenDone, WhenDone::StandBy);
}

// Idle applied to the running encoder, then Normal refused for it: the list shows the level in
// force while that encoder runs, but every new encoder, the next batch's too, starts at Normal.
TEST_F(ProgressWindowTest, ALevelNotAppliedShowsTheLevelInForceAndStaysTheChoiceForNewEncoders) {
    startBatch();
    auto* list = child<QComboBox>("cmbPriority");
    list->setCurrentIndex(4);
    window->setPriorityShown(PriorityLevel::Idle); // the batch tells the level in force
    list->setCurrentIndex(2);
    // Cleared after Normal was chosen, so that a request caused by merely showing the level in
    // force would be noticed below.
    run->pending.reset();
    // The batch tells the level in force and why the choice was not applied.
    const QString refusal = QStringLiteral("Could not change the process priority to Normal: this "
                                           "user may not raise a priority. It stays at Idle.");
    window->setPriorityShown(PriorityLevel::Idle);
    window->setDetail(refusal);
    EXPECT_EQ(list->currentText(), QStringLiteral("Idle"));
    EXPECT_EQ(child<QLabel>("lblDetail")->text(), refusal);
    // Showing the level in force asks for nothing.
    EXPECT_FALSE(run->pending.has_value());
    EXPECT_EQ(run->priority, PriorityLevel::Normal);

    // With no encoder running there is no level in force to show, so the list returns from Idle to
    // the last choice, Normal.
    window->markNotConverting();
    EXPECT_EQ(list->currentText(), QStringLiteral("Normal"));
    startBatch();
    EXPECT_EQ(run->priority, PriorityLevel::Normal);
}

TEST_F(ProgressWindowTest, ABatchEndingUnseenIsNotifiedAndAClickBringsTheWindowBack) {
    startBatch();
    // The window has to be active before the first notice, since being in front is what keeps the
    // notification away.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const BatchNotice notice{QStringLiteral("Conversion finished"),
                             QStringLiteral("2 files converted, 0 files failed.")};
    // Watched: the window shows the end itself.
    window->batchEnded(notice);
    EXPECT_TRUE(seam.notifications.isEmpty());

    QWidget elsewhere; // the user works in another window
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // The same notice as before; only the active window differs, so the single notification comes
    // from that.
    window->batchEnded(notice);
    ASSERT_EQ(seam.notifications.size(), 1);
    EXPECT_EQ(seam.notifications.first().summary, QStringLiteral("Conversion finished"));
    EXPECT_EQ(seam.notifications.first().body,
              QStringLiteral("2 files converted, 0 files failed."));

    // Stands for the user's click on the notification, which has to make the progress window
    // active again.
    seam.notifications.first().click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

TEST_F(ProgressWindowTest, HandEditedSettingsOutsideTheListsFallBackToTheDefaults) {
    // 9 lies beyond the last priority entry and -1 before the first entry of the other list. Each
    // falls back to its own default.
    m_app.settings.setPriorityIndex(9);
    m_app.settings.setWhenDoneIndex(-1);
    makeWindow();
    EXPECT_EQ(child<QComboBox>("cmbPriority")->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(child<QComboBox>("cmbDone")->currentText(), QStringLiteral("Do nothing"));
}

TEST_F(ProgressWindowTest, PriorityChoiceSetsThePendingLevelAndTheNextRunsPriority) {
    // The order of the cases matters. The list starts at 2, and a combo box reports no change when
    // its current index is set again, so each case moves to another index: 4, 1, 0, 3, 2.
    struct Case {
        const char* entry;
        int index;
        PriorityLevel level;
    } cases[] = {
        {"Idle", 4, PriorityLevel::Idle},     {"Above normal", 1, PriorityLevel::AboveNormal},
        {"High", 0, PriorityLevel::High},     {"Below normal", 3, PriorityLevel::BelowNormal},
        {"Normal", 2, PriorityLevel::Normal},
    };
    startBatch();
    auto* list = child<QComboBox>("cmbPriority");
    for (const Case& c : cases) {
        // Without this, a level left from the case before could hide that no request was made.
        run->pending.reset();
        list->setCurrentIndex(list->findText(QString::fromLatin1(c.entry)));
        EXPECT_EQ(run->pending, c.level) << c.entry;
        EXPECT_EQ(run->priority, c.level) << c.entry;
        EXPECT_EQ(priorityIndex(), c.index) << c.entry;
    }
    // The choice stays for the next batch: markConverting does not reset it.
    window->markNotConverting();
    // The last case was Normal, so the next batch has to start with index 2 and that level.
    startBatch();
    EXPECT_EQ(priorityIndex(), 2);
    EXPECT_EQ(run->priority, PriorityLevel::Normal);
}

TEST_F(ProgressWindowTest, MarkConvertingResetsTheBatchPartsButKeepsTheLastPercentage) {
    startBatch();
    auto video = std::make_shared<VideoInfo>();
    video->filePath = QStringLiteral("/in/a.avi");
    // Start and end of the file together make one status line, "Converting a.avi ... Done."
    window->fileStarted(0, video);
    FileOutcome done;
    done.video = video;
    done.kind = FileOutcome::Kind::Done;
    window->fileEnded(0, done);
    window->setDetail(QStringLiteral("frame=  25 time=1.00 "));
    // 65 of 200 is 0.325, the same share as the 32.5% shown as text.
    window->setBarMaximum(200);
    window->setBarValue(65);
    window->showPercent(percentText(0.325));
    window->markNotConverting();
    EXPECT_FALSE(window->isConverting());
    EXPECT_EQ(abortCaption(), QStringLiteral("Close"));
    EXPECT_EQ(statusLines(), QStringList{QStringLiteral("Converting a.avi ... Done.")});

    // The new batch clears the status lines, the detail and the bar's value. The maximum of 200
    // and the 32.5% stay until the batch sets its own.
    startBatch();
    EXPECT_TRUE(window->isConverting());
    EXPECT_EQ(abortCaption(), QStringLiteral("Abort"));
    EXPECT_TRUE(statusLines().isEmpty());
    EXPECT_EQ(child<QLabel>("lblDetail")->text(), QStringLiteral("Initializing ..."));
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(bar()->maximum(), 200);
    EXPECT_EQ(bar()->toolTip(), QStringLiteral("32.5%"));
    EXPECT_EQ(child<QGroupBox>("grpProgress")->title(), QStringLiteral("Progress - 32.5%"));
}

TEST_F(ProgressWindowTest, BarValuesStayInRange) {
    window->setBarMaximum(200);
    // The window has to limit the values itself, since QProgressBar ignores a value outside its
    // range: -3 after 250 would leave the bar at 200 instead of 0.
    const struct {
        int set;
        int shown;
    } cases[] = {{65, 65}, {200, 200}, {250, 200}, {-3, 0}};
    for (const auto& c : cases) {
        window->setBarValue(c.set);
        EXPECT_EQ(bar()->value(), c.shown) << c.set;
    }
    // No file with a duration: a maximum of 0 leaves an empty bar, not a busy indicator.
    window->setBarMaximum(0);
    window->setBarValue(0);
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_GT(bar()->maximum(), 0);
}

TEST_F(ProgressWindowTest, AbortAsksAndOnlyYesSetsTheFlags) {
    // Each round has its own control and an emptied question list, so the Yes round cannot pass or
    // fail on what the No round left.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        seam.questions.clear();
        startBatch();
        seam.yesNoAnswers.enqueue(yes);
        child<QPushButton>("btnAbort")->click();
        ASSERT_EQ(seam.questions.size(), 1);
        EXPECT_EQ(seam.questions.at(0).text,
                  QStringLiteral("Are your sure to abort the converting now?"));
        EXPECT_EQ(seam.questions.at(0).title, QStringLiteral("Abort Converting Process"));
        // The answer decides the flag: No leaves it false, Yes sets it through requestAbort.
        EXPECT_EQ(run->aborted, yes);
        // The window stays open either way: the batch ends and then marks it idle.
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isConverting());
        EXPECT_EQ(mainShown, 0);
    }
}

TEST_F(ProgressWindowTest, AYesGivenAfterItsBatchEndedAbortsNothing) {
    // Questions now stay open until answerHeld is called, which leaves time for a batch to end in
    // between.
    seam.holdLaterQuestions = true;
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Abort button");
        mainShown = 0;
        startBatch();
        if (closeBox)
            closeWithCloseBox();
        else
            child<QPushButton>("btnAbort")->click();
        // The batch ends and the next one starts while the question waits.
        window->markNotConverting();
        // Replaces run, so the checks below look at the second batch, which the late yes must not
        // touch.
        startBatch();
        seam.answerHeld(true);
        EXPECT_FALSE(run->aborted);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(mainShown, 0);
        window->markNotConverting();
    }
}

TEST_F(ProgressWindowTest, CloseLeavesTheIdleWindowAndBringsTheOtherWindowsBack) {
    startBatch();
    window->markNotConverting();
    // The batch is over, so this button now reads "Close" and dismisses the window without a
    // question.
    child<QPushButton>("btnAbort")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(mainShown, 1);
    EXPECT_TRUE(seam.questions.isEmpty());
}

TEST_F(ProgressWindowTest, CloseBoxDuringABatchAsksAndYesReturnsToTheMainWindowAtOnce) {
    startBatch();
    // No refuses the close event, so the window stays and the batch runs on.
    seam.yesNoAnswers.enqueue(false);
    EXPECT_FALSE(closeWithCloseBox());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(run->aborted);

    // The close event waits for no answer; after the yes the window goes by itself.
    seam.yesNoAnswers.enqueue(true);
    closeWithCloseBox();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(mainShown, 1);
    // Closing the window during a batch also aborts it: the yes both hides the window and reaches
    // the control.
    EXPECT_TRUE(run->aborted);
    EXPECT_EQ(seam.questions.size(), 2);
}

TEST_F(ProgressWindowTest, CloseBoxWhenIdleAsksNothing) {
    startBatch();
    window->markNotConverting();
    // With no batch to abort the event is accepted at once, and dismissed is still emitted for the
    // other windows.
    EXPECT_TRUE(closeWithCloseBox());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(mainShown, 1);
    EXPECT_TRUE(seam.questions.isEmpty());
}

TEST_F(ProgressWindowTest, AWindowClosedWithItsCloseBoxShowsTheCurrentSettingsAtItsNextUse) {
    startBatch();
    child<QComboBox>("cmbDone")->setCurrentIndex(1);
    window->markNotConverting();
    // Settings confirmed while the window is open do not reach it...
    m_app.settings.setWhenDoneIndex(2);
    // The list keeps the user's choice of 1 although the settings now say 2.
    EXPECT_EQ(whenDoneIndex(), 1);
    ASSERT_TRUE(closeWithCloseBox());
    // ...but once it was closed, its next use starts from them.
    m_app.settings.setPriorityIndex(3);
    // The first use after the close. The lists are filled again before the batch takes its
    // choices, so it gets index 2, Reboot, and not the earlier 1.
    startBatch();
    EXPECT_EQ(whenDoneIndex(), 2);
    EXPECT_EQ(priorityIndex(), 3);
    EXPECT_EQ(run->whenDone, WhenDone::Reboot);
    EXPECT_TRUE(window->isConverting());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ProgressWindowTest, CompletionWindowShowsModallyOverTheProgressWindow) {
    startBatch();
    window->markNotConverting();
    bool shownOverProgress = false;
    // Has to be arranged before the window is shown. The check compares the active modal widget
    // and also wants the progress window still visible behind it.
    clickWhenShown(completion.get(), QStringLiteral("btnOk"), [&] {
        shownOverProgress =
            QApplication::activeModalWidget() == completion.get() && window->isVisible();
    });
    window->showCompletion(QString());
    ASSERT_TRUE(waitUntilHidden(completion.get()));
    EXPECT_TRUE(shownOverProgress);
    EXPECT_FALSE(completion->isVisible());
    EXPECT_TRUE(seam.openedUrls.isEmpty());
}

namespace {

// A stand-in encoder that reports its own nice value: it waits until it runs at nice 19.
QString writeNiceReporter(const QString& path) {
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // Field 19 of /proc/PID/stat is the nice value. Cutting at blanks counts right only while the
    // script's file name, which stands in field 2, has no blank. The script looks up to 600 times
    // with pauses of 0.05 seconds, about 30 seconds, and then gives up with exit code 1.
    script.write("#!/bin/sh\n"
                 "nice_now() { cut -d' ' -f19 /proc/$$/stat; }\n"
                 "i=0\n"
                 "while [ $i -lt 600 ]; do\n"
                 "  if [ \"$(nice_now)\" = 19 ]; then echo \"now at nice 19\"; exit 0; fi\n"
                 "  sleep 0.05; i=$((i+1))\n"
                 "done\n"
                 "echo \"stayed at nice $(nice_now)\"; exit 1\n");
    // Closed before it is run: this writes out the buffered text, and Linux refuses to execute a
    // file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A file that cannot be opened gives an empty result, so a missing log shows up as a failed check
// in the test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

BatchRequest standInBatch(AppContext& app, const QStringList& paths) {
    BatchRequest request =
        BatchRequest::fromSettings(app.settings, app.probeSettings(), app.product.name);
    request.preset = Preset();
    request.outputFolder = app.settings.outputFolder();
    // One file at a time, so the second encoder starts only after the first has ended and can show
    // which priority a new encoder gets.
    request.filesAtOnce = 1;
    for (const QString& path : paths) {
        // Path and duration are filled in by hand; no file is created or probed here.
        auto video = std::make_shared<VideoInfo>();
        video->filePath = path;
        video->duration = std::chrono::seconds(1);
        request.files.append(video);
    }
    return request;
}

} // namespace

TEST_F(ProgressWindowTest, PriorityChosenWhileAnEncoderRunsReachesItAndTheNextRun) {
    m_app.folders.encoderPath = writeNiceReporter(path(QStringLiteral("waiting")));
    const BatchRequest request =
        standInBatch(m_app, {path(QStringLiteral("a.avi")), path(QStringLiteral("b.avi"))});
    // Arranged beforehand, because batchFinished comes only after the completion window is closed;
    // with nobody to click OK the loop below would not end.
    clickWhenShown(completion.get(), QStringLiteral("btnOk"));
    auto* list = child<QComboBox>("cmbPriority");
    // Chosen from the window while the first encoder runs.
    QTimer::singleShot(100, list, [list] { list->setCurrentIndex(list->findText("Idle")); });
    QEventLoop loop;
    QObject::connect(window.get(), &ProgressWindow::batchFinished, &loop, &QEventLoop::quit);
    ASSERT_TRUE(runBatch(request));
    loop.exec();
    // Both encoders ran at it: the second started at what the list showed.
    const QByteArray log = readAll(m_app.settings.outputFolder() + QStringLiteral("/log.txt"));
    // One line from each encoder. The first waits until the list's change reaches it, the second
    // has to get the same level without another choice.
    EXPECT_EQ(log.count("now at nice 19"), 2) << log.data();
    EXPECT_EQ(list->currentText(), QStringLiteral("Idle"));
}

TEST_F(ProgressWindowTest, TheWindowAnswersEventsWhileABatchRuns) {
    // The encoder waits for a file that only a timer of this thread makes.
    const QString marker = path(QStringLiteral("marker"));
    QFile script(path(QStringLiteral("waiting")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Waits up to about 30 seconds for the marker and prints "seen" only if it is there. If the
    // batch blocked this thread, the timer could not create the marker and the word would be
    // missing from the log.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "i=0\n"
                                "while [ $i -lt 600 ] && [ ! -e '%1' ]; do sleep 0.05; "
                                "i=$((i+1)); done\n"
                                "[ -e '%1' ] && echo seen\n")
                     .arg(marker)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_app.folders.encoderPath = script.fileName();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Compares with == so that the marker is made once, on the third tick, however long the
        // timer runs on.
        if (++ticks == 3)
            QFile(marker).open(QIODevice::WriteOnly);
    });
    timer.start(10);
    clickWhenShown(completion.get(), QStringLiteral("btnOk"));
    QEventLoop loop;
    QObject::connect(window.get(), &ProgressWindow::batchFinished, &loop, &QEventLoop::quit);
    ASSERT_TRUE(runBatch(standInBatch(m_app, {path(QStringLiteral("a.avi"))})));
    // Checked before the loop runs: start has returned while the batch is still under way.
    EXPECT_TRUE(window->isConverting());
    loop.exec();
    EXPECT_GE(ticks, 3);
    const QByteArray log = readAll(m_app.settings.outputFolder() + QStringLiteral("/log.txt"));
    EXPECT_TRUE(log.contains("seen")) << log.data();
    EXPECT_FALSE(window->isConverting());
}

TEST_F(ProgressWindowTest, TheCompletionWindowLeavesTheEventLoopFreeAndTheBatchEndsWhenClosed) {
    QFile script(path(QStringLiteral("quick")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho ended\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_app.folders.encoderPath = script.fileName();
    auto* done = child<QComboBox>("cmbDone");
    done->setCurrentIndex(0); // the completion window
    bool finished = false;
    QObject::connect(window.get(), &ProgressWindow::batchFinished, window.get(),
                     [&finished] { finished = true; });
    ASSERT_TRUE(runBatch(standInBatch(m_app, {path(QStringLiteral("a.avi"))})));
    // Runs the event loop while waiting, for at most 60 seconds, so the encoder's end can be
    // handled and the completion window can appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return completion->isVisible(); }, 60000));
    // Shown and modal, while the event loop runs on: the batch is over, not yet finished.
    EXPECT_EQ(QApplication::activeModalWidget(), completion.get());
    EXPECT_FALSE(window->isConverting());
    EXPECT_FALSE(finished);
    EXPECT_EQ(mainShown, 0);
    // No event loop runs between this click and the checks, so batchFinished and dismissed have to
    // be emitted within the click itself.
    completion->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    EXPECT_TRUE(finished);
    EXPECT_EQ(mainShown, 1);
    EXPECT_FALSE(window->isVisible());
}
