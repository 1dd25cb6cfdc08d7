/*
 * Starts and stops the main window inside the test process, over a temporary program folder with
 * two destinations. One test follows a chosen destination from closing the window to the next
 * start; the other passes file names to the start and compares the list and the messages. The
 * application state is shared by the whole process, so the fixture resets it before and after a
 * test, and releases the window before the later reset.
 */
#include "app/gui/modMain.h"
#include "app/modProfile.h"
#include "base/AppState.h"
#include "mainwindow/gui/frmMain.h"
#include "presets/gui/frmCustomPreset.h"
#include "support/Clips.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class StartAndExit : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAppState();
        QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
        // The two lists pair up by position: Web with web.xml and Tablet with tablet.xml.
        write(QStringLiteral("quorvane.cbin"),
              "[Basic]\nName=Quorvane\n[Profile]\nName=Web,Tablet\nFile=web.xml,tablet.xml\n");
        QDir(m_program.path()).mkdir(QStringLiteral("Profiles"));
        // The files differ only in the preset's name, "web preset" or "tablet preset", which shows
        // later which of them was loaded.
        for (const char* name : {"web", "tablet"})
            write(QStringLiteral("Profiles/%1.xml").arg(QString::fromLatin1(name)),
                  "<ProfileSet><acodec>aac</acodec><vcodec>libx264</vcodec><ext>mp4</ext>"
                  "<Profile><Name>" +
                      QByteArray(name) +
                      " preset</Name><FrameWidth>320"
                      "</FrameWidth><FrameHeight>240</FrameHeight></Profile></ProfileSet>");
    }
    void TearDown() override {
        modMain::releaseMainWindow();
        resetAppState();
    }
    void write(const QString& name, const QByteArray& text) {
        QFile file(m_program.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_program;
    ScriptedDesktop m_desktop;
};

} // namespace

TEST_F(StartAndExit, ShowsTheMainWindowAndClosingSavesTheChosenDestinationForTheNextStart) {
    ASSERT_TRUE(modMain::startApplication(m_program.path()));
    frmMain* main = modMain::mainWindow();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorvane"));
    EXPECT_EQ(main->cmbDestination->currentText(), QStringLiteral("Web"));
    EXPECT_EQ(main->cmbPresets->currentText(), QStringLiteral("web preset"));
    EXPECT_FALSE(main->customPreset()->isVisible());
    EXPECT_EQ(main->txtOutput->text(), appState().OutputFolder);
    // Docks match the windows to the desktop entry of this name.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(QUORVANE_SOURCE_DIR "/data/share/applications/") +
                                  QGuiApplication::desktopFileName() + QStringLiteral(".desktop")));

    // Position 1 is Tablet. The start chose position 0, so the saved value has to come from this
    // change.
    main->cmbDestination->setCurrentIndex(1);
    EXPECT_TRUE(main->close());
    // Read before the window is released, so closing alone must have written the choice.
    EXPECT_EQ(modProfile::readProfileString(QStringLiteral("GUI"), QStringLiteral("DestIndex"),
                                            QString(), appState().ConfigFilePath),
              QStringLiteral("1"));
    modMain::releaseMainWindow();
    EXPECT_FALSE(modMain::mainWindow());

    // Together with the release above this stands for the program's end: the second start can
    // learn the destination only from what was saved on disk.
    resetAppState();
    ASSERT_TRUE(modMain::startApplication(m_program.path()));
    EXPECT_EQ(modMain::mainWindow()->cmbDestination->currentText(), QStringLiteral("Tablet"));
    EXPECT_EQ(modMain::mainWindow()->cmbPresets->currentText(), QStringLiteral("tablet preset"));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

TEST_F(StartAndExit, FilesNamedOnTheCommandLineAreProbedIntoTheListAsAddDoes) {
    // This start is given files to examine, and the temporary program folder has no programs of
    // its own, so the built encoder is linked in.
    ASSERT_TRUE(QFile::link(QStringLiteral(QUORVANE_PROGRAM_DIR "/encode"),
                            m_program.filePath(QStringLiteral("encode"))));
    QTemporaryDir media;
    const QString clip = media.filePath(QStringLiteral("first clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0));
    const QString missing = media.filePath(QStringLiteral("missing.mp4"));

    // Names relative to the folder the program was started in, as a shell passes them.
    const QString startFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(media.path()));
    // Passes a relative name, a missing file and the absolute path of the first clip again. Two
    // rows with the absolute path are expected: the relative name is resolved, the repeated clip
    // is kept, and the missing file gives a message without stopping the one after it.
    const bool started = modMain::startApplication(
        m_program.path(), {QStringLiteral("first clip.mp4"), missing, clip});
    // Restored before the result is asserted, because a failed assertion would leave the test with
    // the process still in the temporary folder.
    QDir::setCurrent(startFolder);
    ASSERT_TRUE(started);

    frmMain* main = modMain::mainWindow();
    ASSERT_EQ(appState().VideoList.size(), 2);
    ASSERT_EQ(main->listFiles->topLevelItemCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(main->listFiles->topLevelItem(row)->text(0), clip);
        // The clip was made 1.0 second long, so its duration reads 00:00:01.
        EXPECT_EQ(main->listFiles->topLevelItem(row)->text(1), QStringLiteral("00:00:01"));
    }
    ASSERT_EQ(m_desktop.messages.size(), 1);
    // Compares only the beginning, since the reason that follows the path is not fixed here.
    EXPECT_TRUE(m_desktop.messages.first().text.startsWith(
        QStringLiteral("Failed to load video file: ") + missing + QStringLiteral(". ")))
        << m_desktop.messages.first().text.toStdString();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isEnabled());
}
