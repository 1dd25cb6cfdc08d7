/*
 * Checks how modConfig moves settings between the global AppState and the config file. Tests seed
 * the file, call loadSettings, change the globals, call saveSettings and then read the file again.
 * Between them they fix the first-run contents, the defaults and fallbacks of later runs, and the
 * rule that a save merges this process's changes into whatever the file holds at that moment.
 */
#include "app/modConfig.h"
#include "base/AppState.h"
#include "base/IniDocument.h"
#include "support/AppFixture.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Opening with WriteOnly empties a file that is already there, so nothing of an earlier text
// remains.
void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(text);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class SettingsTest : public AppFixture {
  protected:
    // The base SetUp has to come first, because DataFolder is read right after it. mkpath also
    // succeeds on an existing folder, so a test may call SetUp a second time.
    void SetUp() override {
        AppFixture::SetUp();
        QDir().mkpath(appState().DataFolder);
    }
    QString documents() const { return TestHome::documents(); }
};

} // namespace

TEST_F(SettingsTest, FirstRunWritesExactlyTheFirstRunFileAndMakesTheOutputFolder) {
    modConfig::loadSettings();
    const AppState& s = appState();
    EXPECT_FALSE(s.SettingsFileExisted);
    const QString output = documents() + QStringLiteral("/Ostrelle Videos");
    EXPECT_EQ(s.OutputFolder, output);
    EXPECT_TRUE(QFileInfo(output).isDir());
    // 2 is the first-run value only; a later run whose file has no Process key gets 0.
    EXPECT_EQ(s.PriorityIndex, 2);
    // The whole file is compared, so a new key, another order or a changed default breaks this
    // test.
    EXPECT_EQ(readFile(s.ConfigFilePath),
              QByteArray("[GUI]\nOutput=") + output.toUtf8() +
                  "\nDestIndex=0\nRunCount=0\n[Settings]\nRename=0\nProcess=2\nDone=0\n");
}

TEST_F(SettingsTest, FirstRunChangesMadeLaterAreWrittenNotReset) {
    modConfig::loadSettings();
    appState().WhenDoneIndex = 3;
    appState().OutputFolder = QStringLiteral("/picked");
    ASSERT_TRUE(modConfig::saveSettings());
    // Stands in for a new process: the globals are reset while the saved file stays on disk.
    resetAppState();
    SetUp(); // same paths, fresh globals
    modConfig::loadSettings();
    EXPECT_TRUE(appState().SettingsFileExisted);
    // OutputFolder is not compared, since a stored folder that doesn't exist, as /picked may not,
    // is replaced on load.
    EXPECT_EQ(appState().WhenDoneIndex, 3);
}

TEST_F(SettingsTest, LaterRunReadsValuesWithDefaultsAndFallbacks) {
    const QString existing = path(QStringLiteral("videos"));
    QDir().mkpath(existing);
    // The fields follow the keys in the file, not the globals: rename is checked against
    // OverwriteExisting, process against PriorityIndex and done against WhenDoneIndex.
    struct Case {
        const char* name;
        QByteArray file;
        QString output;
        // These are 16-bit values, up to 32767. DestIndex=40000 doesn't fit and is expected to
        // read as 0, not as a wrapped number.
        qint16 destIndex, rename, process, done;
        // Wider than the others, so that 32768 comes back whole.
        qint32 runCount;
    } cases[] = {
        {"all keys",
         "[GUI]\nOutput=" + existing.toUtf8() +
             "\nDestIndex=2\nRunCount=7\n"
             "[Settings]\nRename=1\nProcess=4\nDone=3\n",
         existing, 2, 1, 4, 3, 7},
        {"missing keys take their defaults, Process 0 not 2",
         "[gui]\noutput=" + existing.toUtf8() + "\n", existing, 0, 0, 0, 0, 0},
        {"no Output gives the root, which exists", "[Settings]\nRename=-1\n", QStringLiteral("/"),
         0, -1, 0, 0, 0},
        {"empty Output falls back", "[GUI]\nOutput=\n", documents() + QStringLiteral("/Ostrelle"),
         0, 0, 0, 0, 0},
        {"deleted folder falls back", "[GUI]\nOutput=/no/such/folder\n",
         documents() + QStringLiteral("/Ostrelle"), 0, 0, 0, 0, 0},
        {"unreadable numbers read as defaults",
         "[GUI]\nOutput=/\nDestIndex=40000\nRunCount=x\n[Settings]\nProcess=\nDone=1.5\n",
         QStringLiteral("/"), 0, 0, 0, 0, 0},
        {"RunCount past 16 bits", "[GUI]\nOutput=/\nRunCount=32768\n", QStringLiteral("/"), 0, 0, 0,
         0, 32768},
    };
    // The globals are not reset between cases, so a value that load failed to set would show. The
    // first case leaves PriorityIndex at 4, and the second expects 0.
    for (const Case& c : cases) {
        writeFile(appState().ConfigFilePath, c.file);
        modConfig::loadSettings();
        const AppState& s = appState();
        EXPECT_TRUE(s.SettingsFileExisted) << c.name;
        EXPECT_EQ(s.OutputFolder, c.output) << c.name;
        // Holds for the fallback rows too: the folder must exist once loadSettings returns.
        EXPECT_TRUE(QFileInfo(s.OutputFolder).isDir()) << c.name;
        EXPECT_EQ(s.DestIndex, c.destIndex) << c.name;
        // Any number but 0 counts as true, so the row with Rename=-1 expects true.
        EXPECT_EQ(s.OverwriteExisting, c.rename != 0) << c.name;
        EXPECT_EQ(s.PriorityIndex, c.process) << c.name;
        EXPECT_EQ(s.WhenDoneIndex, c.done) << c.name;
        EXPECT_EQ(s.RunCount, c.runCount) << c.name;
    }
}

TEST_F(SettingsTest, FallbackFolderIsWrittenOnlyAtTheNextSave) {
    writeFile(appState().ConfigFilePath, "[GUI]\nOutput=/gone\nMine=keep\n[Extra]\na=b\n");
    modConfig::loadSettings();
    // Loading has already replaced the folder in memory, yet the file still names the old one.
    EXPECT_TRUE(readFile(appState().ConfigFilePath).contains("Output=/gone"));
    // 32768, one past the 16-bit limit, has to survive both the save and the load below.
    appState().RunCount = 32767 + 1;
    modConfig::saveSettings();
    const QByteArray saved = readFile(appState().ConfigFilePath);
    EXPECT_TRUE(saved.contains("Output=" + (documents() + QStringLiteral("/Ostrelle")).toUtf8()));
    // Keys and sections the program doesn't know must survive a save.
    EXPECT_TRUE(saved.contains("Mine=keep"));
    EXPECT_TRUE(saved.contains("[Extra]\na=b"));
    modConfig::loadSettings();
    EXPECT_EQ(appState().RunCount, 32768);
}

TEST_F(SettingsTest, ASaveWritesOnlyWhatThisProcessChangedIntoTheFileAsItIsNow) {
    const QString existing = path(QStringLiteral("videos"));
    QDir().mkpath(existing);
    const QString& file = appState().ConfigFilePath;
    writeFile(file, "[GUI]\nOutput=" + existing.toUtf8() +
                        "\nDestIndex=2\nRunCount=7\n[Settings]\nRename=0\nProcess=2\nDone=0\n");
    modConfig::loadSettings();

    // Another running copy saves its own changes meanwhile.
    IniDocument other = IniDocument::load(file);
    // RunCount goes from 7 to 9 and Done from 0 to 3 on disk, while this process still holds 7 and
    // 0.
    other.setValue(QStringLiteral("GUI"), QStringLiteral("RunCount"), QStringLiteral("9"));
    other.setValue(QStringLiteral("Settings"), QStringLiteral("Done"), QStringLiteral("3"));
    other.setValue(QStringLiteral("Settings"), QStringLiteral("Theirs"), QStringLiteral("x"));
    ASSERT_TRUE(other.save(file));

    appState().PriorityIndex = 4;
    ASSERT_TRUE(modConfig::saveSettings());
    // Loads the file again at each call, so it sees the latest save. "missing" sets an absent key
    // apart from an empty value.
    auto stored = [&](const char* section, const char* key) {
        return IniDocument::load(file)
            .value(QString::fromLatin1(section), QString::fromLatin1(key))
            .value_or(QStringLiteral("missing"));
    };
    EXPECT_EQ(stored("Settings", "Process"), QStringLiteral("4"));
    // This process holds 7 but never changed it, so the save must leave the other copy's 9 alone.
    EXPECT_EQ(stored("GUI", "RunCount"), QStringLiteral("9"));
    EXPECT_EQ(stored("Settings", "Done"), QStringLiteral("3"));
    EXPECT_EQ(stored("Settings", "Theirs"), QStringLiteral("x"));
    EXPECT_EQ(stored("GUI", "DestIndex"), QStringLiteral("2"));

    // A later change of this process wins over the other's; a file lost meanwhile gets every
    // setting back.
    appState().WhenDoneIndex = 1;
    ASSERT_TRUE(modConfig::saveSettings());
    // The global went from 0 to 1 here, so the save replaces the other copy's 3.
    EXPECT_EQ(stored("Settings", "Done"), QStringLiteral("1"));
    EXPECT_EQ(stored("Settings", "Process"), QStringLiteral("4"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(modConfig::saveSettings());
    // With no file to merge into, the settings come from this process alone: RunCount is the 7 it
    // loaded, not the other copy's 9, and the key Theirs is gone.
    EXPECT_EQ(readFile(file), QByteArray("[GUI]\nOutput=") + existing.toUtf8() +
                                  "\nDestIndex=2\nRunCount=7\n[Settings]\nRename=0\nProcess=4\n"
                                  "Done=1\n");
}
