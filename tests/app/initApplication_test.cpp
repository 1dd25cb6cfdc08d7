#include "app/Configuration.h"
#include "settings/AppState.h"
#include "settings/ProgramFolders.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StartUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAppState();
        QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
    }
    void TearDown() override { resetAppState(); }

    void writeProduct(const QByteArray& text) {
        QFile file(m_program.filePath(QStringLiteral("quorvane.cbin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_program;
    ScriptedDesktop m_desktop;
};

} // namespace

TEST_F(StartUpTest, FirstRunMakesTheFoldersAndLaterRunsKeepThem) {
    writeProduct("[Basic]\nName=Quorvane\n");
    ASSERT_TRUE(Configuration::initApplication(m_program.path()));
    const AppState& s = appState();
    const QString data = TestHome::configHome() + QStringLiteral("/Quorvane");
    EXPECT_EQ(s.dataFolder, data);
    EXPECT_EQ(s.configFilePath, data + QStringLiteral("/config.ini"));
    EXPECT_EQ(s.tempFolder, data + QStringLiteral("/temp/"));
    EXPECT_EQ(s.appFolder, m_program.path() + u'/');
    EXPECT_EQ(s.encoderPath, m_program.path() + QStringLiteral("/encode"));
    EXPECT_TRUE(QFileInfo(s.tempFolder).isDir());
    EXPECT_TRUE(QFileInfo::exists(s.configFilePath));
    EXPECT_FALSE(s.settingsFileExisted);
    EXPECT_EQ(s.videoFileFilter.value(0).text, QStringLiteral("All supported types"));

    QFile marker(s.tempFolder + QStringLiteral("keep"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    resetAppState();
    ASSERT_TRUE(Configuration::initApplication(m_program.path() + u'/'));
    EXPECT_TRUE(appState().settingsFileExisted);
    EXPECT_TRUE(QFileInfo::exists(appState().tempFolder + QStringLiteral("keep")));
    EXPECT_EQ(appState().appFolder, m_program.path() + u'/'); // one slash, never two
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

TEST_F(StartUpTest, AnInstalledCopyReadsItsDataFromShareAndRunsTheEncoderInLibexec) {
    const QString bin = m_program.filePath(QStringLiteral("bin"));
    const QString data = QDir::cleanPath(bin + u'/' + installedDataFolder());
    ASSERT_TRUE(QDir().mkpath(data));
    QFile product(data + QStringLiteral("/quorvane.cbin"));
    ASSERT_TRUE(product.open(QIODevice::WriteOnly));
    product.write("[Basic]\nName=Installed\n[Profile]\nName=Web\nFile=web.xml\n");
    product.close();
    ASSERT_TRUE(Configuration::initApplication(bin));
    const AppState& s = appState();
    EXPECT_EQ(s.appFolder, data + u'/');
    EXPECT_EQ(s.encoderPath, QDir::cleanPath(bin + u'/' + installedEncoder()));
    EXPECT_EQ(s.productName, QStringLiteral("Installed"));
    EXPECT_EQ(s.destinationFiles.value(QStringLiteral("Web")).value_or(QString()),
              QStringLiteral("web.xml"));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

TEST_F(StartUpTest, TheDataFolderTakesTheProductName) {
    writeProduct("[Basic]\nName=Other Name\n");
    ASSERT_TRUE(Configuration::initApplication(m_program.path()));
    EXPECT_EQ(appState().dataFolder, TestHome::configHome() + QStringLiteral("/Other Name"));
}

TEST_F(StartUpTest, ABadProductFileEndsStartUpBeforeAnyFolderIsMade) {
    writeProduct("[Basic]\nHome=https://example.com/\n");
    EXPECT_FALSE(Configuration::initApplication(m_program.path()));
    EXPECT_EQ(m_desktop.messages.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(TestHome::configHome() + QStringLiteral("/Quorvane")));
}

TEST_F(StartUpTest, AFolderThatCannotBeMadeIsNamedInTheMessage) {
    writeProduct("[Basic]\nName=Blocked\n");
    QFile blocker(TestHome::configHome() + QStringLiteral("/Blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(Configuration::initApplication(m_program.path()));
    ASSERT_EQ(m_desktop.messages.size(), 1);
    EXPECT_TRUE(m_desktop.messages.at(0).text.contains(TestHome::configHome() +
                                                       QStringLiteral("/Blocked")));
    blocker.remove();
}
