/*
 * Runs Configuration::initApplication on a temporary program folder and checks the paths, settings
 * and product data it leaves in the AppContext, together with what it makes on disk. A test first
 * writes a product file, since the product name decides the data folder, and then starts up once
 * or twice. Messages are read back from the ScriptedDesktop, so an empty list stands for a quiet
 * start.
 */
#include "app/AppContext.h"
#include "app/Configuration.h"
#include "mainwindow/FilterList.h"
#include "settings/ProgramFolders.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// GoogleTest builds a new fixture object for each test, so program folder, desktop and context
// start fresh. The config home lies outside the fixture and outlives a test.
class StartUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without this, a config.ini left by an earlier test would make fileExisted() true on what
        // should be a first run. Only the Quorvane folder is cleared, not those of other product
        // names.
        QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
    }
    // A new run's context: start-up again.
    void freshApp() { m_app = std::make_unique<AppContext>(); }

    void writeProduct(const QByteArray& text) {
        QFile file(m_program.filePath(QStringLiteral("quorvane.cbin")));
        // A failed ASSERT leaves only this helper; the calling test goes on. The file is closed
        // when the helper returns, so its bytes are on disk before start-up reads them.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_program;
    ScriptedDesktop m_desktop;
    std::unique_ptr<AppContext> m_app = std::make_unique<AppContext>();
};

} // namespace

TEST_F(StartUpTest, FirstRunMakesTheFoldersAndLaterRunsKeepThem) {
    writeProduct("[Basic]\nName=Quorvane\n");
    ASSERT_TRUE(Configuration::initApplication(*m_app, m_program.path()));
    const AppContext& s = *m_app;
    const QString data = TestHome::configHome() + QStringLiteral("/Quorvane");
    EXPECT_EQ(s.folders.userFolder, data);
    EXPECT_EQ(s.settings.filePath(), data + QStringLiteral("/config.ini"));
    EXPECT_EQ(s.folders.tempFolder, data + QStringLiteral("/temp/"));
    EXPECT_EQ(s.folders.programFolder, m_program.path() + u'/');
    EXPECT_EQ(s.folders.encoderPath, m_program.path() + QStringLiteral("/encode"));
    EXPECT_TRUE(QFileInfo(s.folders.tempFolder).isDir());
    EXPECT_TRUE(QFileInfo::exists(s.settings.filePath()));
    // The file exists by now, but fileExisted() tells how things stood before this start-up.
    EXPECT_FALSE(s.settings.fileExisted());
    EXPECT_EQ(videoFileFilter().value(0).text, QStringLiteral("All supported types"));

    // An extra file in the temp folder shows whether the second start-up keeps the folder's
    // contents or makes it anew.
    QFile marker(s.folders.tempFolder + QStringLiteral("keep"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // This destroys the context that s refers to, so the checks below must go through m_app.
    freshApp();
    // The same folder as before, this time with a slash at its end.
    ASSERT_TRUE(Configuration::initApplication(*m_app, m_program.path() + u'/'));
    EXPECT_TRUE(m_app->settings.fileExisted());
    EXPECT_TRUE(QFileInfo::exists(m_app->folders.tempFolder + QStringLiteral("keep")));
    EXPECT_EQ(m_app->folders.programFolder, m_program.path() + u'/'); // one slash, never two
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

TEST_F(StartUpTest, AnInstalledCopyReadsItsDataFromShareAndRunsTheEncoderInLibexec) {
    const QString bin = m_program.filePath(QStringLiteral("bin"));
    // cleanPath folds any ".." steps, so the expected text can be compared with the stored path
    // letter by letter.
    const QString data = QDir::cleanPath(bin + u'/' + installedDataFolder());
    ASSERT_TRUE(QDir().mkpath(data));
    QFile product(data + QStringLiteral("/quorvane.cbin"));
    ASSERT_TRUE(product.open(QIODevice::WriteOnly));
    product.write("[Basic]\nName=Installed\n[Profile]\nName=Web\nFile=web.xml\n");
    // The file object lives until the end of the test, so it has to be closed here for its
    // buffered text to reach the disk.
    product.close();
    ASSERT_TRUE(Configuration::initApplication(*m_app, bin));
    const AppContext& s = *m_app;
    EXPECT_EQ(s.folders.programFolder, data + u'/');
    EXPECT_EQ(s.folders.encoderPath, QDir::cleanPath(bin + u'/' + installedEncoder()));
    EXPECT_EQ(s.product.name, QStringLiteral("Installed"));
    // A destination that isn't found becomes an empty string and fails the comparison, instead of
    // an empty optional being dereferenced.
    EXPECT_EQ(s.product.destinationFiles.value(QStringLiteral("Web")).value_or(QString()),
              QStringLiteral("web.xml"));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

TEST_F(StartUpTest, TheDataFolderTakesTheProductName) {
    writeProduct("[Basic]\nName=Other Name\n");
    ASSERT_TRUE(Configuration::initApplication(*m_app, m_program.path()));
    EXPECT_EQ(m_app->folders.userFolder, TestHome::configHome() + QStringLiteral("/Other Name"));
}

TEST_F(StartUpTest, ABadProductFileEndsStartUpBeforeAnyFolderIsMade) {
    writeProduct("[Basic]\nHome=https://example.com/\n");
    EXPECT_FALSE(Configuration::initApplication(*m_app, m_program.path()));
    EXPECT_EQ(m_desktop.messages.size(), 1);
    // SetUp removed this folder, so finding it here would mean that start-up made it before it
    // refused the product file.
    EXPECT_FALSE(QFileInfo::exists(TestHome::configHome() + QStringLiteral("/Quorvane")));
}

TEST_F(StartUpTest, AFolderThatCannotBeMadeIsNamedInTheMessage) {
    writeProduct("[Basic]\nName=Blocked\n");
    QFile blocker(TestHome::configHome() + QStringLiteral("/Blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(Configuration::initApplication(*m_app, m_program.path()));
    // ASSERT, because the next check indexes the first message.
    ASSERT_EQ(m_desktop.messages.size(), 1);
    EXPECT_TRUE(m_desktop.messages.at(0).text.contains(TestHome::configHome() +
                                                       QStringLiteral("/Blocked")));
    blocker.remove();
}
