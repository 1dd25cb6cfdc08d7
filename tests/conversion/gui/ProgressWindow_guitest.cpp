/*
 * Drives the real progress window without a batch driver: startBatch plays the driver's part, then
 * the tests click buttons, change the lists or send close events. They check the widgets, the
 * BatchRun that the window was marked converting for, and the questions and notifications recorded
 * by the scripted desktop. Choices made in the window reach the run at once and also serve the
 * next batch, until the window is closed and reads the settings again. The last test starts a real
 * process to show that a priority choice reaches a running encoder.
 */
#include "base/AppState.h"
#include "conversion/BatchNotice.h"
#include "conversion/BatchResult.h"
#include "conversion/BatchRun.h"
#include "conversion/gui/CompletionWindow.h"
#include "conversion/gui/ProgressWindow.h"
#include "conversion/PipedRun.h"
#include "support/AppFixture.h"
#include "support/ModalClick.h"
#include "support/RecordingView.h"
#include "support/ScriptedDesktop.h"

#include <QCloseEvent>
#include <QComboBox>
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

class ProgressWindowTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Set before makeWindow, because the window copies both settings when it is created; a
        // later change does not reach an open window.
        appState().priorityIndex = 2;
        appState().whenDoneIndex = 0;
        makeWindow();
    }
    void TearDown() override {
        // The run refers to the window and the window holds a plain pointer to the completion
        // window, so they are destroyed in that order, before the base fixture cleans up.
        run.reset();
        window.reset();
        completion.reset();
        AppFixture::TearDown();
    }

    void makeWindow() {
        // The old window points to the old completion window, so it has to go before the next line
        // replaces that one.
        window.reset();
        completion = std::make_unique<CompletionWindow>([] { return QStringLiteral("/out"); });
        // The two callbacks count how often the window asks for the main and the advanced window,
        // so no such windows are needed here.
        window = std::make_unique<ProgressWindow>(
            completion.get(), [this] { ++mainShown; }, [this] { ++advancedShown; });
    }

    // Finds a widget by its object name, so renaming one in the window breaks these tests. A fatal
    // assertion cannot be used in a function that returns a value: a missing widget is reported,
    // and the null pointer still goes back to the caller.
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
    // What the batch driver does at the start of a batch.
    void startBatch(bool hidAdvanced = false) {
        // Each batch gets a new BatchRun, so abort flags and a pending priority from an earlier
        // one do not carry over. What does carry over is what the window itself keeps.
        run = std::make_unique<BatchRun>(host, *window);
        window->markConverting(*run);
        window->showProgress();
        window->setHidePreset(hidAdvanced);
    }
    int priorityIndex() const { return child<QComboBox>("cmbPriority")->currentIndex(); }
    int whenDoneIndex() const { return child<QComboBox>("cmbDone")->currentIndex(); }
    QProgressBar* bar() const { return child<QProgressBar>("prgOverall"); }
    // Sends the close event straight to the window, as a click on its close box would. sendEvent
    // returns only after the handler has run, so the accepted flag then tells whether the window
    // agreed to close.
    bool closeWithCloseBox() {
        QCloseEvent event;
        QCoreApplication::sendEvent(window.get(), &event);
        return event.isAccepted();
    }

    ScriptedDesktop seam;
    RecordingHost host;
    std::unique_ptr<CompletionWindow> completion;
    std::unique_ptr<ProgressWindow> window;
    std::unique_ptr<BatchRun> run; // the batch the window was last marked converting for
    int mainShown = 0;
    int advancedShown = 0;
};

} // namespace

TEST_F(ProgressWindowTest, CreationCopiesTheSettingsIntoItsListsAndAsksForThatPriority) {
    appState().priorityIndex = 4;
    appState().whenDoneIndex = 3;
    // The window made in SetUp has already copied the old settings, so only a new one shows these.
    makeWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Conversion Progress"));
    EXPECT_EQ(child<QComboBox>("cmbPriority")->currentText(), QStringLiteral("Idle"));
    EXPECT_EQ(child<QComboBox>("cmbDone")->currentText(), QStringLiteral("Enter stand by"));
    EXPECT_EQ(priorityIndex(), 4);
    EXPECT_EQ(whenDoneIndex(), 3);
    EXPECT_EQ(child<QLabel>("lblDetail")->text(), QStringLiteral("Initializing ..."));
    EXPECT_EQ(child<QGroupBox>("grpProgress")->title(), QStringLiteral("Progress - 0.0%"));
    EXPECT_EQ(abortCaption(), QStringLiteral("Abort"));
    EXPECT_FALSE(window->bConverting);
    EXPECT_FALSE(window->bHidePreset);
    // A batch takes both choices as it starts.
    startBatch();
    EXPECT_EQ(run->Priority, PriorityLevel::Idle);
    EXPECT_EQ(run->whenDoneIndex, 3);
}

// Idle applied to the running encoder, then Normal refused for it: the list shows the level in
// force while that encoder runs, but every new encoder, the next batch's too, starts at Normal.
TEST_F(ProgressWindowTest, ALevelNotAppliedShowsTheLevelInForceAndStaysTheChoiceForNewEncoders) {
    startBatch();
    auto* list = child<QComboBox>("cmbPriority");
    list->setCurrentIndex(4);
    // The outcome holds the level asked for, the level in force and an error text. Equal levels
    // and no text mean that the change worked.
    run->priorityApplied({PriorityLevel::Idle, PriorityLevel::Idle, QString()});
    list->setCurrentIndex(2);
    // Cleared as if the request had been taken, so that a level found pending further down could
    // come only from the list being set back to Idle.
    run->PendingPriorityClass.reset();
    run->priorityApplied({PriorityLevel::Normal, PriorityLevel::Idle,
                          QStringLiteral("this user may not raise a priority")});
    EXPECT_EQ(list->currentText(), QStringLiteral("Idle"));
    EXPECT_EQ(child<QLabel>("lblDetail")->text(),
              QStringLiteral("Could not change the process priority to Normal: this user may "
                             "not raise a priority. It stays at Idle."));
    // Showing the level in force asks for nothing.
    EXPECT_FALSE(run->PendingPriorityClass.has_value());
    // The refusal changes what the list shows, not the choice: Normal is still what the next
    // encoder gets.
    EXPECT_EQ(run->Priority, PriorityLevel::Normal);

    // With no encoder running there is no level in force to show, so the list goes back to the
    // user's choice.
    window->markNotConverting();
    EXPECT_EQ(list->currentText(), QStringLiteral("Normal"));
    startBatch();
    EXPECT_EQ(run->Priority, PriorityLevel::Normal);
}

TEST_F(ProgressWindowTest, ABatchEndingUnseenIsNotifiedAndAClickBringsTheWindowBack) {
    startBatch();
    // Activation arrives later through the window system, and batchEnded treats an active window
    // as one being watched, so the test has to wait for it.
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
    window->batchEnded(notice);
    ASSERT_EQ(seam.notifications.size(), 1);
    EXPECT_EQ(seam.notifications.first().summary, QStringLiteral("Conversion finished"));
    EXPECT_EQ(seam.notifications.first().body,
              QStringLiteral("2 files converted, 0 files failed."));

    // The recorded notification carries its click action; calling it stands in for the user's
    // click on the desktop.
    seam.notifications.first().click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

TEST_F(ProgressWindowTest, HandEditedSettingsOutsideTheListsFallBackToTheDefaults) {
    // The priority entries run from 0 to 4, so 9 lies past the end. An index of -1 would leave a
    // combo box with nothing selected.
    appState().priorityIndex = 9;
    appState().whenDoneIndex = -1;
    makeWindow();
    EXPECT_EQ(child<QComboBox>("cmbPriority")->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(child<QComboBox>("cmbDone")->currentText(), QStringLiteral("Do nothing"));
}

TEST_F(ProgressWindowTest, PriorityChoiceSetsThePendingLevelAndTheNextRunsPriority) {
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
    // The list starts at Normal, and each case differs from the one before it. Selecting the
    // current entry again would be no change, so nothing would become pending; with Normal as the
    // first case, its check would fail.
    for (const Case& c : cases) {
        // Cleared in each round, so that a level found afterwards was set by this selection.
        run->PendingPriorityClass.reset();
        list->setCurrentIndex(list->findText(QString::fromLatin1(c.entry)));
        EXPECT_EQ(run->PendingPriorityClass, c.level) << c.entry;
        EXPECT_EQ(run->Priority, c.level) << c.entry;
        EXPECT_EQ(priorityIndex(), c.index) << c.entry;
    }
    // The choice stays for the next batch: markConverting does not reset it.
    window->markNotConverting();
    startBatch();
    // Index 2 is Normal, the last choice made in the loop.
    EXPECT_EQ(priorityIndex(), 2);
    EXPECT_EQ(run->Priority, PriorityLevel::Normal);
}

TEST_F(ProgressWindowTest, MarkConvertingResetsTheBatchPartsButKeepsTheLastPercentage) {
    startBatch();
    // On screen before the batch starts its first encoder.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_TRUE(window->windowHandle()->isExposed());
    window->fileStarted(QStringLiteral("Converting a.avi ... "));
    // Ending a file replaces its "Converting ..." line instead of adding one, which is why a
    // single status line is expected below.
    window->fileEnded(QStringLiteral("Converting a.avi ... Done."), FileOutcome{});
    window->setDetail(QStringLiteral("frame=  25 time=1.00 "));
    window->setBarMaximum(200);
    window->setBarValue(65);
    window->setBarTooltip(QStringLiteral("32.5%"));
    window->setProgressCaption(QStringLiteral("Progress - 32.5%"));
    // The same button serves both states: it aborts during a batch and closes the window when
    // idle, and its caption follows.
    window->markNotConverting();
    EXPECT_FALSE(window->bConverting);
    EXPECT_EQ(abortCaption(), QStringLiteral("Close"));
    EXPECT_EQ(statusLines(), QStringList{QStringLiteral("Converting a.avi ... Done.")});

    startBatch();
    EXPECT_TRUE(window->bConverting);
    EXPECT_EQ(abortCaption(), QStringLiteral("Abort"));
    EXPECT_TRUE(statusLines().isEmpty());
    EXPECT_EQ(child<QLabel>("lblDetail")->text(), QStringLiteral("Initializing ..."));
    // Of the progress display, only the bar's value goes back to 0. Its maximum, its tooltip and
    // the group title keep the last batch's figures until new ones are set.
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(bar()->maximum(), 200);
    EXPECT_EQ(bar()->toolTip(), QStringLiteral("32.5%"));
    EXPECT_EQ(child<QGroupBox>("grpProgress")->title(), QStringLiteral("Progress - 32.5%"));
}

TEST_F(ProgressWindowTest, BarValuesStayInRange) {
    window->setBarMaximum(200);
    const struct {
        int set;
        int shown;
    } cases[] = {{65, 65}, {200, 200}, {250, 200}, {-3, 0}};
    // QProgressBar ignores a value outside its range and keeps the old one. After 250 the bar
    // shows 200, so -3 has to bring it down to 0 rather than leave it at 200.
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
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // Both rounds share the scripted desktop, so the questions are cleared to count one for
        // each round.
        seam.questions.clear();
        startBatch();
        // The answer is queued first, because click runs the handler, and with it the question,
        // before it returns.
        seam.yesNoAnswers.enqueue(yes);
        child<QPushButton>("btnAbort")->click();
        ASSERT_EQ(seam.questions.size(), 1);
        EXPECT_EQ(seam.questions.at(0).text,
                  QStringLiteral("Are your sure to abort the converting now?"));
        EXPECT_EQ(seam.questions.at(0).title, QStringLiteral("Abort Converting Process"));
        // After No both flags stay false and the batch goes on; Yes sets both.
        EXPECT_EQ(run->AbortRequested, yes);
        EXPECT_EQ(run->BatchAborted, yes);
        // The window stays open either way: the batch driver ends the batch and marks it idle.
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->bConverting);
        EXPECT_EQ(mainShown, 0);
    }
}

TEST_F(ProgressWindowTest, CloseLeavesTheIdleWindowAndBringsTheOtherWindowsBack) {
    for (const bool hidAdvanced : {false, true}) {
        SCOPED_TRACE(hidAdvanced ? "advanced window was hidden" : "advanced window not shown");
        // The counters belong to the fixture and outlive a round, so each round starts them from
        // 0.
        mainShown = advancedShown = 0;
        startBatch(hidAdvanced);
        window->markNotConverting();
        // The button closes the window now that the batch has ended, so it asks nothing.
        child<QPushButton>("btnAbort")->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(mainShown, 1);
        // The main window comes back in both rounds, the advanced one only if it was hidden for
        // the batch.
        EXPECT_EQ(advancedShown, hidAdvanced ? 1 : 0);
        EXPECT_TRUE(seam.questions.isEmpty());
    }
}

TEST_F(ProgressWindowTest, CloseBoxDuringABatchAsksAndYesReturnsToTheMainWindowAtOnce) {
    startBatch();
    seam.yesNoAnswers.enqueue(false);
    // After No the close event is refused, so the window stays and the batch is left alone.
    EXPECT_FALSE(closeWithCloseBox());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(run->AbortRequested);

    seam.yesNoAnswers.enqueue(true);
    // Unlike the Abort button, which leaves the window open after Yes, the close box hides it at
    // once and shows the main window, while the run is only flagged to stop.
    EXPECT_TRUE(closeWithCloseBox());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(mainShown, 1);
    EXPECT_TRUE(run->AbortRequested);
    EXPECT_TRUE(run->BatchAborted);
    EXPECT_EQ(seam.questions.size(), 2);
}

TEST_F(ProgressWindowTest, CloseBoxWhenIdleAsksNothing) {
    startBatch();
    window->markNotConverting();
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
    appState().whenDoneIndex = 2;
    EXPECT_EQ(whenDoneIndex(), 1);
    // Closing is what makes the next use read the settings. Without it, the next batch would keep
    // index 1, the choice last made in the window.
    ASSERT_TRUE(closeWithCloseBox());
    // ...but once it was closed, its next use starts from them.
    appState().priorityIndex = 3;
    startBatch();
    EXPECT_EQ(whenDoneIndex(), 2);
    EXPECT_EQ(priorityIndex(), 3);
    // The run has the new value too, so the settings must be read before the window passes its
    // choices to the run.
    EXPECT_EQ(run->whenDoneIndex, 2);
    EXPECT_TRUE(window->bConverting);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ProgressWindowTest, CompletionWindowShowsModallyOverTheProgressWindow) {
    startBatch();
    window->markNotConverting();
    bool shownOverProgress = false;
    // Arranged before showCompletion, because that call returns only after the modal window is
    // closed, which the click on btnOk does. The callback runs while the window is up, the only
    // time when its modal state can be seen.
    clickWhenShown(completion.get(), QStringLiteral("btnOk"), [&] {
        shownOverProgress =
            QApplication::activeModalWidget() == completion.get() && window->isVisible();
    });
    window->showCompletion(QString());
    EXPECT_TRUE(shownOverProgress);
    EXPECT_FALSE(completion->isVisible());
    EXPECT_TRUE(seam.openedUrls.isEmpty());
}

namespace {

// A stand-in encoder that reports its own nice value: it waits until it runs at nice 19.
QString writeNiceReporter(const QString& path) {
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    // Field 19 of /proc/PID/stat is the nice value, and $$ is the shell's own process. The fields
    // are split at spaces, so the script's file name must not contain one. It polls up to 600
    // times with pauses of 0.05 seconds, about 30 seconds in all, and then exits with 1.
    script.write("#!/bin/sh\n"
                 "nice_now() { cut -d' ' -f19 /proc/$$/stat; }\n"
                 "i=0\n"
                 "while [ $i -lt 600 ]; do\n"
                 "  if [ \"$(nice_now)\" = 19 ]; then echo \"now at nice 19\"; exit 0; fi\n"
                 "  sleep 0.05; i=$((i+1))\n"
                 "done\n"
                 "echo \"stayed at nice $(nice_now)\"; exit 1\n");
    // Linux refuses to execute a file that is still open for writing, so the script is closed
    // before anyone runs it.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A file that cannot be opened gives an empty result, so a check for some text in it fails.
QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST_F(ProgressWindowTest, PriorityChosenWhileAnEncoderRunsReachesItAndTheNextRun) {
    startBatch();
    const QString transcript = path(QStringLiteral("transcript.txt"));
    auto* list = child<QComboBox>("cmbPriority");
    // Chosen from the window while the runner keeps its events flowing.
    QTimer::singleShot(100, list, [list] { list->setCurrentIndex(list->findText("Idle")); });
    bool normal = false;
    // The run starts at Normal, so the script can reach nice 19 only through the choice made by
    // the timer. That timer fires only if the runner processes events while it waits; otherwise
    // the script gives up and reports failure.
    PipedRun::runPipedProcess(writeNiceReporter(path(QStringLiteral("waiting"))), {}, {},
                              transcript, {}, *run, run->Priority, {}, &normal);
    EXPECT_TRUE(readAll(transcript).contains("now at nice 19")) << readAll(transcript).data();
    EXPECT_TRUE(normal);

    // The next run goes to what the list shows, with nothing chosen during it.
    ASSERT_EQ(list->currentText(), QStringLiteral("Idle"));
    // run->Priority is Idle by now, so this encoder gets that level without any choice during its
    // run.
    PipedRun::runPipedProcess(writeNiceReporter(path(QStringLiteral("waiting"))), {}, {},
                              transcript, {}, *run, run->Priority, {}, &normal);
    EXPECT_TRUE(readAll(transcript).contains("now at nice 19")) << readAll(transcript).data();
    EXPECT_TRUE(normal);
}
