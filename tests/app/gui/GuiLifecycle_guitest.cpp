/*
 * Runs the program's start and exit through GuiLifecycle, against a temporary program folder with
 * a product file and two preset files. SetUp writes that folder, startApplication builds the
 * windows from it, and the tests then inspect the main window's widgets. Saved settings live in
 * the test home rather than the program folder, which is how a second lifecycle can find what the
 * first one saved. Messages raised by the program are gathered by the scripted desktop; the
 * caption test also shows real boxes through QtDesktop.
 */
#include "app/gui/GuiLifecycle.h"
#include "mainwindow/FileListModel.h"
#include "mainwindow/gui/WaitForCheck.h"
#include "platform/gui/QtDesktop.h"
#include "presets/gui/AdvancedEditor.h"
#include "settings/IniValue.h"
#include "support/Clips.h"
#include "support/ListView.h"
#include "support/ModalClick.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include "support/NamedChild.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class StartAndExit : public ::testing::Test {
  protected:
    void SetUp() override {
        // A destination saved by an earlier test would otherwise be the one chosen at the start.
        QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
        // The names and files pair up by position: Web goes with web.xml at index 0, Tablet with
        // tablet.xml at index 1.
        write(QStringLiteral("quorvane.cbin"),
              "[Basic]\nName=Quorvane\n[Profile]\nName=Web,Tablet\nFile=web.xml,tablet.xml\n");
        // Must exist before the presets are written, since opening a QFile doesn't create folders.
        QDir(m_program.path()).mkdir(QStringLiteral("Profiles"));
        for (const char* name : {"web", "tablet"})
            write(QStringLiteral("Profiles/%1.xml").arg(QString::fromLatin1(name)),
                  "<ProfileSet><acodec>aac</acodec><vcodec>libx264</vcodec><ext>mp4</ext>"
                  "<Profile><Name>" +
                      QByteArray(name) +
                      " preset</Name><FrameWidth>320"
                      "</FrameWidth><FrameHeight>240</FrameHeight></Profile></ProfileSet>");
    }
    // The windows go while the desktop and the program folder still exist.
    void TearDown() override { m_lifecycle->releaseMainWindow(); }
    // Replaces a file that is already there. A failed ASSERT leaves just this helper, not the test
    // that called it, though the test is still marked as failed.
    void write(const QString& name, const QByteArray& text) {
        QFile file(m_program.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_program;
    ScriptedDesktop m_desktop;
    // Held by pointer so that a test can swap in a fresh one to act as a new run. Declared last,
    // it is destroyed before the desktop and the folder above.
    std::unique_ptr<GuiLifecycle> m_lifecycle = std::make_unique<GuiLifecycle>();
};

} // namespace

TEST_F(StartAndExit, ShowsTheMainWindowAndClosingSavesTheChosenDestinationForTheNextStart) {
    ASSERT_TRUE(m_lifecycle->startApplication(m_program.path()));
    MainWindow* main = m_lifecycle->mainWindow();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvane"));
    // With nothing saved, the first destination is chosen, and its presets fill the second box.
    EXPECT_EQ(named<QComboBox>(*main, "cmbDestination")->currentText(), QStringLiteral("Web"));
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->currentText(), QStringLiteral("web preset"));
    EXPECT_FALSE(main->advancedEditor()->isVisible());
    EXPECT_EQ(named<QLineEdit>(*main, "txtOutput")->text(),
              m_lifecycle->app().settings.outputFolder());
    // Docks match the windows to the desktop entry of this name.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(QUORVANE_SOURCE_DIR "/data/share/applications/") +
                                  QGuiApplication::desktopFileName() + QStringLiteral(".desktop")));

    // Chooses Tablet, so the settings file must hold DestIndex=1 once the window has closed.
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(1);
    EXPECT_TRUE(main->close());
    // Read from the file itself, which is all that the next run will have to go on.
    EXPECT_EQ(IniValue::readProfileString(QStringLiteral("GUI"), QStringLiteral("DestIndex"),
                                          QString(), m_lifecycle->app().settings.filePath()),
              QStringLiteral("1"));
    // Has to come before the new lifecycle is made: the assignment below constructs the new object
    // first and destroys the old one after, so the old window would otherwise still be there.
    m_lifecycle->releaseMainWindow();
    EXPECT_FALSE(m_lifecycle->mainWindow());

    m_lifecycle = std::make_unique<GuiLifecycle>(); // a new run
    ASSERT_TRUE(m_lifecycle->startApplication(m_program.path()));
    EXPECT_EQ(named<QComboBox>(*m_lifecycle->mainWindow(), "cmbDestination")->currentText(),
              QStringLiteral("Tablet"));
    EXPECT_EQ(named<QComboBox>(*m_lifecycle->mainWindow(), "cmbPresets")->currentText(),
              QStringLiteral("tablet preset"));
    // Covers both starts and the close between them.
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

TEST_F(StartAndExit, FilesNamedOnTheCommandLineAreProbedIntoTheListAsAddDoes) {
    // The program folder in this test is the temporary one, so the built tools are linked into it
    // for the files to be probed.
    ASSERT_TRUE(QFile::link(QStringLiteral(QUORVANE_PROGRAM_DIR "/encode"),
                            m_program.filePath(QStringLiteral("encode"))));
    ASSERT_TRUE(QFile::link(QStringLiteral(QUORVANE_PROGRAM_DIR "/probe"),
                            m_program.filePath(QStringLiteral("probe"))));
    QTemporaryDir media;
    const QString clip = media.filePath(QStringLiteral("first clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0));
    // Never created, so probing it has to fail.
    const QString missing = media.filePath(QStringLiteral("missing.mp4"));

    // Names relative to the folder the program was started in, as a shell passes them.
    const QString startFolder = QDir::currentPath();
    // The current folder belongs to the whole process. It is put back before the result is
    // checked, so that a failed start doesn't leave later tests in a folder that is about to be
    // deleted.
    ASSERT_TRUE(QDir::setCurrent(media.path()));
    // Names the clip twice, once relative and once in full, with the missing file between them.
    // Two rows are expected, both with the full path: a duplicate is kept, and the failure doesn't
    // stop the file after it.
    const bool started = m_lifecycle->startApplication(
        m_program.path(), {QStringLiteral("first clip.mp4"), missing, clip});
    QDir::setCurrent(startFolder);
    ASSERT_TRUE(started);

    MainWindow* main = m_lifecycle->mainWindow();
    // The files are checked after the start has returned, so the list can't be relied on before
    // this.
    ASSERT_TRUE(waitForCheck(*main));
    // The records and the rows of the view are counted separately, as a mismatch would mean the
    // two had drifted apart.
    ASSERT_EQ(main->fileList().records().size(), 2);
    ASSERT_EQ(ListView::rows(named<QTreeView>(*main, "listFiles")), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(ListView::text(named<QTreeView>(*main, "listFiles"), row, 0), clip);
        EXPECT_EQ(ListView::text(named<QTreeView>(*main, "listFiles"), row, 1),
                  QStringLiteral("00:00:01"));
    }
    ASSERT_EQ(m_desktop.messages.size(), 1);
    // Compares just the beginning, because the reason that follows comes from the failed probe.
    EXPECT_TRUE(m_desktop.messages.first().text.startsWith(
        QStringLiteral("Failed to load video file: ") + missing + QStringLiteral(". ")))
        << m_desktop.messages.first().text.toStdString();
    EXPECT_TRUE(main->isVisible());
    // The main window must be usable again once the check is over.
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(StartAndExit, EveryWindowShowsExactlyItsCaptionAndUntitledMessagesTheProductName) {
    // Overwrites the fixture's product file before the start, with a name that can't be mistaken
    // for a built-in one.
    write(QStringLiteral("quorvane.cbin"), "[Basic]\nName=Zeta Video\n[Profile]\nName=Web\n"
                                           "File=web.xml\n");
    ASSERT_TRUE(m_lifecycle->startApplication(m_program.path()));

    // Qt adds the application display name to every platform window title once one is set;
    // a display name that follows the application name was never set.
    const QString name = QCoreApplication::applicationName();
    EXPECT_EQ(name, QStringLiteral("Zeta Video"));
    QCoreApplication::setApplicationName(QStringLiteral("renamed"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("renamed"));
    QCoreApplication::setApplicationName(name);

    // Keyed by object name. A window whose name isn't listed here is passed over, so a new window
    // needs an entry to be covered.
    const QMap<QString, QString> captions = {
        {QStringLiteral("MainWindow"), QStringLiteral("Zeta Video")},
        {QStringLiteral("CompletionWindow"), QStringLiteral("Conversion Completed")},
        {QStringLiteral("ProgressWindow"), QStringLiteral("Conversion Progress")},
        {QStringLiteral("AboutWindow"), QStringLiteral("About Zeta Video")},
        {QStringLiteral("TextWindow"), QStringLiteral("Video File Information")},
        {QStringLiteral("SettingsWindow"), QStringLiteral("Progrom Settings")},
        {QStringLiteral("AdvancedEditor"), QStringLiteral("Advanced Settings")},
    };
    QStringList seen;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!captions.contains(window->objectName()))
            continue;
        seen.append(window->objectName());
        window->winId(); // the platform window, as showing the window would make it
        EXPECT_EQ(window->windowTitle(), captions.value(window->objectName()));
        // The handle is null until winId has made the platform window, so the order of these steps
        // matters.
        EXPECT_EQ(window->windowHandle()->title(), captions.value(window->objectName()));
    }
    seen.sort();
    QStringList expected = captions.keys();
    expected.sort();
    // Compared as sorted lists because Qt gives the windows in no fixed order. A window that is
    // missing, or made twice, fails here.
    EXPECT_EQ(seen, expected);

    QtDesktop qt;
    QStringList titles;
    // Notes the title of a message box and closes it with OK, or with No when it has no OK button.
    // Anything other than a message box is refused with false.
    const auto answer = [&titles](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        // Read before the click, which closes the box.
        titles.append(box->windowHandle()->title());
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click()
                                     : box->button(QMessageBox::No)->click();
        return true;
    };
    // Set up ahead of each call, since the box has to be answered while the call that shows it is
    // still waiting.
    whileModalShown(answer);
    qt.showMessage(QStringLiteral("Please add video files first."));
    whileModalShown(answer);
    qt.askYesNo(QStringLiteral("Are your sure to abort the converting now?"),
                QStringLiteral("Abort Converting Process"));
    // The message without a title takes the product name, while the question keeps the title it
    // was given.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Zeta Video"),
                                   QStringLiteral("Abort Converting Process")}));
}
