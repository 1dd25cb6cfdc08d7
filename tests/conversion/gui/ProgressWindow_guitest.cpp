#include "base/AppState.h"
#include "conversion/BatchNotice.h"
#include "conversion/BatchResult.h"
#include "conversion/BatchControl.h"
#include "conversion/BatchRequest.h"
#include "conversion/gui/CompletionWindow.h"
#include "conversion/gui/ProgressWindow.h"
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
    void requestAbort() override { aborted = true; }
    void setPriority(int index) override {
        priority = priorityLevelAt(index);
        pending = priority;
    }
    void setWhenDone(int index) override { whenDone = index; }

    bool aborted = false;
    PriorityLevel priority = PriorityLevel::Normal;
    std::optional<PriorityLevel> pending; // the last level asked for, until a test clears it
    int whenDone = -1;
};

class ProgressWindowTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        appState().priorityIndex = 2;
        appState().whenDoneIndex = 0;
        makeWindow();
    }
    void TearDown() override {
        run.reset();
        window.reset();
        completion.reset();
        AppFixture::TearDown();
    }

    void makeWindow() {
        window.reset();
        completion = std::make_unique<CompletionWindow>([] { return QStringLiteral("/out"); });
        window = std::make_unique<ProgressWindow>(
            completion.get(), [this] { ++mainShown; }, [this] { ++advancedShown; });
    }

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
    // What the window does at the start of a batch.
    void startBatch(bool hidAdvanced = false) {
        run = std::make_unique<RecordingControl>();
        window->markConverting(*run);
        window->showProgress();
        window->setHidePreset(hidAdvanced);
    }
    int priorityIndex() const { return child<QComboBox>("cmbPriority")->currentIndex(); }
    int whenDoneIndex() const { return child<QComboBox>("cmbDone")->currentIndex(); }
    QProgressBar* bar() const { return child<QProgressBar>("prgOverall"); }
    bool closeWithCloseBox() {
        QCloseEvent event;
        QCoreApplication::sendEvent(window.get(), &event);
        return event.isAccepted();
    }

    ScriptedDesktop seam;
    std::unique_ptr<CompletionWindow> completion;
    std::unique_ptr<ProgressWindow> window;
    std::unique_ptr<RecordingControl> run; // the batch the window was last marked converting for
    int mainShown = 0;
    int advancedShown = 0;
};

} // namespace

TEST_F(ProgressWindowTest, CreationCopiesTheSettingsIntoItsListsAndAsksForThatPriority) {
    appState().priorityIndex = 4;
    appState().whenDoneIndex = 3;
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
    EXPECT_EQ(run->priority, PriorityLevel::Idle);
    EXPECT_EQ(run->whenDone, 3);
}

// Idle applied to the running encoder, then Normal refused for it: the list shows the level in
// force while that encoder runs, but every new encoder, the next batch's too, starts at Normal.
TEST_F(ProgressWindowTest, ALevelNotAppliedShowsTheLevelInForceAndStaysTheChoiceForNewEncoders) {
    startBatch();
    auto* list = child<QComboBox>("cmbPriority");
    list->setCurrentIndex(4);
    window->setPriorityIndex(4); // the batch tells the level in force
    list->setCurrentIndex(2);
    run->pending.reset();
    // The batch tells the level in force and why the choice was not applied.
    const QString refusal = QStringLiteral("Could not change the process priority to Normal: this "
                                           "user may not raise a priority. It stays at Idle.");
    window->setPriorityIndex(4);
    window->setDetail(refusal);
    EXPECT_EQ(list->currentText(), QStringLiteral("Idle"));
    EXPECT_EQ(child<QLabel>("lblDetail")->text(), refusal);
    // Showing the level in force asks for nothing.
    EXPECT_FALSE(run->pending.has_value());
    EXPECT_EQ(run->priority, PriorityLevel::Normal);

    window->markNotConverting();
    EXPECT_EQ(list->currentText(), QStringLiteral("Normal"));
    startBatch();
    EXPECT_EQ(run->priority, PriorityLevel::Normal);
}

TEST_F(ProgressWindowTest, ABatchEndingUnseenIsNotifiedAndAClickBringsTheWindowBack) {
    startBatch();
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

    seam.notifications.first().click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

TEST_F(ProgressWindowTest, HandEditedSettingsOutsideTheListsFallBackToTheDefaults) {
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
    for (const Case& c : cases) {
        run->pending.reset();
        list->setCurrentIndex(list->findText(QString::fromLatin1(c.entry)));
        EXPECT_EQ(run->pending, c.level) << c.entry;
        EXPECT_EQ(run->priority, c.level) << c.entry;
        EXPECT_EQ(priorityIndex(), c.index) << c.entry;
    }
    // The choice stays for the next batch: markConverting does not reset it.
    window->markNotConverting();
    startBatch();
    EXPECT_EQ(priorityIndex(), 2);
    EXPECT_EQ(run->priority, PriorityLevel::Normal);
}

TEST_F(ProgressWindowTest, MarkConvertingResetsTheBatchPartsButKeepsTheLastPercentage) {
    startBatch();
    auto video = std::make_shared<VideoInfo>();
    video->filePath = QStringLiteral("/in/a.avi");
    window->fileStarted(0, video);
    FileOutcome done;
    done.video = video;
    done.kind = FileOutcome::Kind::Done;
    window->fileEnded(0, done);
    window->setDetail(QStringLiteral("frame=  25 time=1.00 "));
    window->setBarMaximum(200);
    window->setBarValue(65);
    window->showFraction(0.325);
    window->markNotConverting();
    EXPECT_FALSE(window->bConverting);
    EXPECT_EQ(abortCaption(), QStringLiteral("Close"));
    EXPECT_EQ(statusLines(), QStringList{QStringLiteral("Converting a.avi ... Done.")});

    startBatch();
    EXPECT_TRUE(window->bConverting);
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
        EXPECT_EQ(run->aborted, yes);
        // The window stays open either way: the batch ends and then marks it idle.
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->bConverting);
        EXPECT_EQ(mainShown, 0);
    }
}

TEST_F(ProgressWindowTest, CloseLeavesTheIdleWindowAndBringsTheOtherWindowsBack) {
    for (const bool hidAdvanced : {false, true}) {
        SCOPED_TRACE(hidAdvanced ? "advanced window was hidden" : "advanced window not shown");
        mainShown = advancedShown = 0;
        startBatch(hidAdvanced);
        window->markNotConverting();
        child<QPushButton>("btnAbort")->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(mainShown, 1);
        EXPECT_EQ(advancedShown, hidAdvanced ? 1 : 0);
        EXPECT_TRUE(seam.questions.isEmpty());
    }
}

TEST_F(ProgressWindowTest, CloseBoxDuringABatchAsksAndYesReturnsToTheMainWindowAtOnce) {
    startBatch();
    seam.yesNoAnswers.enqueue(false);
    EXPECT_FALSE(closeWithCloseBox());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(run->aborted);

    seam.yesNoAnswers.enqueue(true);
    EXPECT_TRUE(closeWithCloseBox());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(mainShown, 1);
    EXPECT_TRUE(run->aborted);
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
    ASSERT_TRUE(closeWithCloseBox());
    // ...but once it was closed, its next use starts from them.
    appState().priorityIndex = 3;
    startBatch();
    EXPECT_EQ(whenDoneIndex(), 2);
    EXPECT_EQ(priorityIndex(), 3);
    EXPECT_EQ(run->whenDone, 2);
    EXPECT_TRUE(window->bConverting);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ProgressWindowTest, CompletionWindowShowsModallyOverTheProgressWindow) {
    startBatch();
    window->markNotConverting();
    bool shownOverProgress = false;
    clickWhenShown(completion.get(), QStringLiteral("btnOk"), [&] {
        shownOverProgress =
            QApplication::activeModalWidget() == completion.get() && window->isVisible();
    });
    window->showCompletion(QString());
    EXPECT_TRUE(shownOverProgress);
    EXPECT_FALSE(completion->isVisible());
    EXPECT_TRUE(seam.openedUrls.isEmpty());
}
