/*
 * Plants an unfinished batch in the journal folder, starts the window over a throwaway program
 * folder and checks that the resume question is raised while the window is already visible. The
 * fixture writes an information file and one preset file, and empties the configuration and
 * journal folders so that the planted batch is the one offered. The scripted desktop holds the
 * question, so the start returns before an answer is given. Both answers come afterwards, and the
 * journal entry must outlive them.
 */
#include "app/gui/GuiLifecycle.h"
#include "mainwindow/gui/MainWindow.h"
#include "plan/BatchJournal.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class WindowResumeOffer : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named as the window's start names the program, which names the batches' folder.
        QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
        QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
        QDir(BatchJournal::folder()).removeRecursively();
        write(QStringLiteral("quorvane.cbin"),
              "[Basic]\nName=Quorvane\n[Profile]\nName=Web\nFile=web.xml\n");
        QDir(m_program.path()).mkdir(QStringLiteral("Profiles"));
        write(QStringLiteral("Profiles/web.xml"),
              "<ProfileSet><acodec>aac</acodec><vcodec>libx264</vcodec><ext>mp4</ext>"
              "<Profile><Name>web preset</Name><FrameWidth>320</FrameWidth><FrameHeight>240"
              "</FrameHeight></Profile></ProfileSet>");
    }
    void TearDown() override {
        m_lifecycle->releaseMainWindow();
        // Has to come before the name is restored, since the folder is derived from the
        // application name and would then be a different one.
        QDir(BatchJournal::folder()).removeRecursively();
        QCoreApplication::setApplicationName(m_name);
    }
    void write(const QString& name, const QByteArray& text) {
        QFile file(m_program.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Read while the fixture is constructed, before SetUp replaces the name, so TearDown can put
    // the original back.
    const QString m_name = QCoreApplication::applicationName();
    QTemporaryDir m_program;
    ScriptedDesktop m_desktop;
    std::unique_ptr<GuiLifecycle> m_lifecycle = std::make_unique<GuiLifecycle>();
};

} // namespace

TEST_F(WindowResumeOffer, AtStartTheWindowOffersABatchAKilledRunLeftWithoutWaitingForTheAnswer) {
    QString id;
    {
        PlanLine line;
        line.input = QStringLiteral("/in/a.mov");
        line.output = QStringLiteral("/out/a.mp4");
        line.destination = QStringLiteral("Web");
        line.preset.name = QStringLiteral("web preset");
        auto journal = BatchJournal::begin({line});
        ASSERT_TRUE(journal);
        // Kept outside the block because the journal object ends with it, while the id is still
        // needed to find the entry on disk.
        id = (*journal)->id();
    } // its program is gone
    // Set before the start because the question is raised during it.
    m_desktop.holdLaterQuestions = true;
    ASSERT_TRUE(m_lifecycle->startApplication(m_program.path()));
    // The window is up while the question waits.
    ASSERT_NE(m_lifecycle->mainWindow(), nullptr);
    EXPECT_TRUE(m_lifecycle->mainWindow()->isVisible());
    ASSERT_EQ(m_desktop.questions.size(), 1);
    EXPECT_TRUE(m_desktop.questions[0].text.contains(QStringLiteral("1 of 1 file")) &&
                m_desktop.questions[0].text.contains(QStringLiteral("not converted yet")))
        << m_desktop.questions[0].text.toStdString();
    m_desktop.answerHeld(false);
    m_desktop.answerHeld(false); // later
    EXPECT_TRUE(QFileInfo::exists(BatchJournal::folder() + u'/' + id));
}
