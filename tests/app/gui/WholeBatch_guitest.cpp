/*
 * Clicks through the main window with a scripted desktop standing in for the file chooser, and
 * follows two generated clips from the list through the progress window to files on disk. What has
 * to react during the batch, the click on the completion window and the signal that ends the wait,
 * is set up before Convert is pressed. Afterwards the progress log, the output files, the windows'
 * visibility and the batch journal are compared with what two successful conversions should leave.
 */
#include "app/gui/GuiLifecycle.h"
#include "engine/gui/ProgressWindow.h"
#include "mainwindow/gui/WaitForCheck.h"
#include "plan/BatchJournal.h"
#include "support/Clips.h"
#include "support/ListView.h"
#include "support/ModalClick.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include "support/NamedChild.h"
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Hidden windows are searched too, so the progress window is found before it is first shown. Gives
// null when no name matches.
QWidget* topLevelNamed(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name))
            return window;
    return nullptr;
}

// Joins the rows without a trailing line break, so a whole log compares with one literal and a
// mismatch prints in full.
std::string lines(const QListWidget* list) {
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result.join(u'\n').toStdString();
}

} // namespace

// The whole job from the main window: add two clips, convert them with the first preset of
// the first destination through the real encoder, dismiss the completion window.
TEST(WholeBatch, ConvertsTheListAndBringsTheMainWindowBack) {
    QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
    ScriptedDesktop desktop;
    QTemporaryDir work;
    const QString a = work.filePath(QStringLiteral("holiday.mp4"));
    const QString b = work.filePath(QStringLiteral("birthday party.mkv"));
    ASSERT_TRUE(clips::makeClip(a, 1.0));
    ASSERT_TRUE(clips::makeClip(b, 1.0, QStringLiteral("176x144")));

    GuiLifecycle lifecycle;
    ASSERT_TRUE(lifecycle.startApplication(QStringLiteral(QUORVANE_PROGRAM_DIR)));
    MainWindow* main = lifecycle.mainWindow();
    ASSERT_TRUE(main);
    // Queued before the click that asks for files. The order here is the reverse of the sorted one
    // expected in the log.
    desktop.openFilesAnswers.enqueue({a, b});
    QTest::mouseClick(named<QPushButton>(*main, "btnAdd"), Qt::LeftButton);
    ASSERT_TRUE(waitForCheck(*main));
    ASSERT_EQ(ListView::rows(named<QTreeView>(*main, "listFiles")), 2)
        << desktop.messages.value(0).text.toStdString();
    ASSERT_TRUE(main->currentPreset());
    // Taken from the preset in use, so the expected output names follow the preset files.
    const QString ext = main->currentPreset()->extension;

    const QString out = work.filePath(QStringLiteral("converted"));
    named<QLineEdit>(*main, "txtOutput")->setText(out);
    auto* progress = topLevelNamed("ProgressWindow");
    ASSERT_TRUE(progress);
    auto* complete = main->findChild<QWidget*>(QStringLiteral("CompletionWindow"));
    ASSERT_TRUE(complete);
    // Arranged in advance, because the completion window opens during the batch and needs someone
    // to press its button.
    clickWhenShown(complete, QStringLiteral("btnOk"));
    auto* window = qobject_cast<ProgressWindow*>(progress);
    ASSERT_TRUE(window);
    QEventLoop batch;
    // Connected before the click so that the end cannot be missed. A quit() that arrives before
    // exec() does not stop it, so the loop below is entered only while the batch is still
    // converting.
    QObject::connect(window, &ProgressWindow::batchFinished, &batch, &QEventLoop::quit);
    QTest::mouseClick(named<QPushButton>(*main, "btnConvert"), Qt::LeftButton);
    // The batch runs from the event loop; the window's click has long returned.
    if (window->isConverting())
        batch.exec();

    auto* details = progress->findChild<QListWidget*>(QStringLiteral("listDetails"));
    ASSERT_TRUE(details);
    // The open dialog gives the files sorted by name.
    EXPECT_EQ(lines(details), "Converting birthday party.mkv ... Done.\n"
                              "Converting holiday.mp4 ... Done.\n"
                              "All files converted.");
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/holiday.") + ext).isFile());
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/birthday party.") + ext).isFile());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(desktop.messages.isEmpty()) << desktop.messages.value(0).text.toStdString();
    EXPECT_TRUE(desktop.powerActions.isEmpty());
    // The list stays for another batch.
    EXPECT_EQ(ListView::rows(named<QTreeView>(*main, "listFiles")), 2);
    // The batch was written down as it ran, and is finished: nothing to resume.
    bool recorded = false;
    // The journal folder was not emptied, so the record is picked by its two files and its first
    // input, which is b after sorting. The flag is needed because a loop without a match would
    // check nothing.
    for (const BatchJournal::Record& record : BatchJournal::list())
        if (record.files.size() == 2 && record.files[0].line.input == b) {
            recorded = true;
            EXPECT_TRUE(record.finished);
            EXPECT_EQ(record.notConverted(), 0);
        }
    EXPECT_TRUE(recorded);
    lifecycle.releaseMainWindow();
}
