/*
 * Tests how Configuration loads and saves the settings, with real files in the fixture's folders.
 * Most tests write an INI file, load it into a Settings object, change a value, save, and then
 * compare the file's bytes or load again. They cover the first run, defaults and fallback folders,
 * saves that meet another process's changes, values that need escaping, and paths where a FIFO, a
 * folder or a link stands. Replacing the Settings object stands for a new run of the program,
 * since only the files carry over.
 */
#include "app/Configuration.h"
#include "base/IniDocument.h"
#include "support/AppFixture.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

// Replaces any earlier content. The assertion ends only this helper, not the test that called it;
// the file is closed, and so flushed, when the QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(text);
}

// A file that cannot be opened reads as empty, so comparing with an empty array also covers a file
// that does not exist.
QByteArray readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class SettingsTest : public AppFixture {
  protected:
    // The base class goes first, because the user folder and the file path come from its m_app.
    // The folder must exist before a test can write the settings file into it.
    void SetUp() override {
        AppFixture::SetUp();
        QDir().mkpath(m_app.folders.userFolder);
        freshSettings();
    }
    // The settings of a new run over the same files.
    void freshSettings() {
        // Only the path and the output folder are carried over; all other values start at their
        // defaults, so a value seen after the next load came from the file or from the load's own
        // defaults.
        m_settings = std::make_unique<Settings>();
        m_settings->setFilePath(m_app.settings.filePath());
        m_settings->setOutputFolder(m_app.settings.outputFolder());
    }
    Settings& settings() { return *m_settings; }
    QString documents() const { return TestHome::documents(); }

    std::unique_ptr<Settings> m_settings;
};

} // namespace

// With no file there, a load must report that, take the defaults, make the output folder and write
// the file at once.
TEST_F(SettingsTest, FirstRunWritesExactlyTheFirstRunFileAndMakesTheOutputFolder) {
    Configuration::loadSettings(settings());
    const Settings& s = settings();
    EXPECT_FALSE(s.fileExisted());
    const QString output = documents() + QStringLiteral("/Ostrelle Videos");
    EXPECT_EQ(s.outputFolder(), output);
    EXPECT_TRUE(QFileInfo(output).isDir());
    EXPECT_EQ(s.priorityIndex(), 2);
    // Comparing all the bytes fixes the order of sections and keys, their spelling and the final
    // line break, not just the values.
    EXPECT_EQ(readFile(s.filePath()),
              QByteArray("[GUI]\nOutput=") + output.toUtf8() +
                  "\nDestIndex=0\nRunCount=0\n[Settings]\nRename=0\nProcess=2\nDone=0\n"
                  "NoProgressSeconds=300\nFilesAtOnce=0\n");
}

// The second argument of loadSettings, false here, must keep the load from writing the file or
// making folders, whether the output folder is unset, gone or never stored.
TEST_F(SettingsTest, AHeadlessRunReadsTheSettingsButMakesNoneOfTheWindowsFolders) {
    struct Case {
        const char* name;
        QByteArray stored; // empty: no settings file yet
    };
    const Case cases[] = {
        {"first run", {}},
        {"remembered folder gone", "[GUI]\nOutput=/gone\n[Settings]\nProcess=4\n"},
        {"no folder remembered", "[Settings]\nProcess=4\n"},
    };
    for (const Case& c : cases) {
        QFile::remove(settings().filePath());
        if (!c.stored.isEmpty())
            writeFile(settings().filePath(), c.stored);
        Configuration::loadSettings(settings(), false);
        // The stored 4 differs from the default 2, so it shows that the file was really read.
        EXPECT_EQ(settings().priorityIndex(), c.stored.isEmpty() ? 2 : 4) << c.name;
        // In the first case both sides are empty: the load has written no settings.
        EXPECT_EQ(readFile(settings().filePath()), c.stored) << c.name;
        // The default folder may lie in the documents or the home folder, and its name differs
        // from that of the fallback folder, so all four paths are checked.
        for (const QString& home : {documents(), TestHome::home()})
            for (const char* folder : {"/Ostrelle Videos", "/Ostrelle"})
                EXPECT_FALSE(QFileInfo::exists(home + QLatin1String(folder)))
                    << c.name << ' ' << folder;
    }
}

// Values set after a first run must reach the file, and the second load must not treat the run as
// a first one again.
TEST_F(SettingsTest, FirstRunChangesMadeLaterAreWrittenNotReset) {
    Configuration::loadSettings(settings());
    settings().setWhenDoneIndex(3);
    settings().setOutputFolder(QStringLiteral("/picked"));
    ASSERT_TRUE(Configuration::saveSettings(settings()));
    // Drops the values in memory, so the 3 below can only come from the file.
    freshSettings();
    Configuration::loadSettings(settings());
    EXPECT_TRUE(settings().fileExisted());
    EXPECT_EQ(settings().whenDoneIndex(), 3);
}

// Two folders are told apart: a missing Output key gives the first run's default, while an empty
// Output or a folder that is gone gives the fallback with the shorter name. Numbers fall back one
// by one: 40000 is too large for DestIndex, 1.5 is not whole, and RunCount holds 32768 because it
// has 32 bits.
TEST_F(SettingsTest, LaterRunReadsValuesWithDefaultsAndFallbacks) {
    const QString existing = path(QStringLiteral("videos"));
    QDir().mkpath(existing);
    struct Case {
        const char* name;
        QByteArray file;
        QString output;
        qint16 destIndex, rename, process, done;
        qint32 runCount;
    } cases[] = {
        {"all keys",
         "[GUI]\nOutput=" + existing.toUtf8() +
             "\nDestIndex=2\nRunCount=7\n"
             "[Settings]\nRename=1\nProcess=4\nDone=3\n",
         existing, 2, 1, 4, 3, 7},
        // A missing key means what a first run writes: Normal priority, not High.
        {"missing keys take the first run's values", "[gui]\noutput=" + existing.toUtf8() + "\n",
         existing, 0, 0, 2, 0, 0},
        // Not the root folder: the first run's folder, made when missing.
        {"no Output gives the first run's folder", "[Settings]\nRename=-1\n",
         documents() + QStringLiteral("/Ostrelle Videos"), 0, -1, 2, 0, 0},
        {"empty Output falls back", "[GUI]\nOutput=\n", documents() + QStringLiteral("/Ostrelle"),
         0, 0, 2, 0, 0},
        {"deleted folder falls back", "[GUI]\nOutput=/no/such/folder\n",
         documents() + QStringLiteral("/Ostrelle"), 0, 0, 2, 0, 0},
        {"unreadable numbers read as defaults",
         "[GUI]\nOutput=/\nDestIndex=40000\nRunCount=x\n[Settings]\nProcess=\nDone=1.5\n",
         QStringLiteral("/"), 0, 0, 2, 0, 0},
        {"RunCount past 16 bits", "[GUI]\nOutput=/\nRunCount=32768\n", QStringLiteral("/"), 0, 0, 2,
         0, 32768},
    };
    for (const Case& c : cases) {
        writeFile(settings().filePath(), c.file);
        // The same object is loaded in each round, so a value of the case before must not linger:
        // Process goes from 4 back to 2 when the key is missing.
        Configuration::loadSettings(settings());
        const Settings& s = settings();
        EXPECT_TRUE(s.fileExisted()) << c.name;
        EXPECT_EQ(s.outputFolder(), c.output) << c.name;
        // Default and fallback folders do not exist beforehand in these cases, so the load has to
        // make them.
        EXPECT_TRUE(QFileInfo(s.outputFolder()).isDir()) << c.name;
        EXPECT_EQ(s.destinationIndex(), c.destIndex) << c.name;
        // Rename=-1 is expected to read as true, since any usable number but 0 means yes.
        EXPECT_EQ(s.overwriteExisting(), c.rename != 0) << c.name;
        EXPECT_EQ(s.priorityIndex(), c.process) << c.name;
        EXPECT_EQ(s.whenDoneIndex(), c.done) << c.name;
        EXPECT_EQ(s.runCount(), c.runCount) << c.name;
    }
}

// Files at once: 0 (automatic) up to the most the window offers; anything else is automatic.
TEST_F(SettingsTest, FilesAtOnceOutsideItsRangeReadsAsAutomatic) {
    // 64 is the last value accepted. 65 gives 0 and is not cut down to 64.
    const struct {
        const char* stored;
        qint32 read;
    } cases[] = {{"3", 3}, {"64", 64}, {"65", 0}, {"-1", 0}, {"x", 0}, {"", 0}};
    for (const auto& c : cases) {
        writeFile(settings().filePath(),
                  QByteArray("[GUI]\nOutput=/\n[Settings]\nFilesAtOnce=") + c.stored + "\n");
        Configuration::loadSettings(settings());
        EXPECT_EQ(settings().filesAtOnce(), c.read) << c.stored;
    }
}

// A load that falls back to another folder leaves the file alone; the new folder reaches it with
// the next save, even though no setter changed it.
TEST_F(SettingsTest, FallbackFolderIsWrittenOnlyAtTheNextSave) {
    writeFile(settings().filePath(), "[GUI]\nOutput=/gone\nMine=keep\n[Extra]\na=b\n");
    Configuration::loadSettings(settings());
    EXPECT_TRUE(readFile(settings().filePath()).contains("Output=/gone"));
    // 32768 is one more than a 16-bit number holds, so the round trip also shows that the count is
    // not narrowed.
    settings().setRunCount(32767 + 1);
    Configuration::saveSettings(settings());
    const QByteArray saved = readFile(settings().filePath());
    // The output folder now differs from the text last read, "/gone", so the save counts it as
    // changed. Keys and sections the program does not know must survive that save.
    EXPECT_TRUE(saved.contains("Output=" + (documents() + QStringLiteral("/Ostrelle")).toUtf8()));
    EXPECT_TRUE(saved.contains("Mine=keep"));
    EXPECT_TRUE(saved.contains("[Extra]\na=b"));
    Configuration::loadSettings(settings());
    EXPECT_EQ(settings().runCount(), 32768);
}

// Follows one file through changes by two processes: this one through Settings, the other played
// by an IniDocument that writes to the same path.
TEST_F(SettingsTest, ASaveWritesOnlyWhatThisProcessChangedIntoTheFileAsItIsNow) {
    const QString existing = path(QStringLiteral("videos"));
    QDir().mkpath(existing);
    const QString& file = settings().filePath();
    writeFile(file, "[GUI]\nOutput=" + existing.toUtf8() +
                        "\nDestIndex=2\nRunCount=7\n[Settings]\nRename=0\nProcess=2\nDone=0\n");
    Configuration::loadSettings(settings());

    // Another running copy saves its own changes meanwhile.
    IniDocument other = IniDocument::load(file);
    // The other copy moves RunCount from 7 to 9 and Done from 0 to 3, and adds a key of its own.
    // This process still holds 7 and 0 in memory.
    other.setValue(QStringLiteral("GUI"), QStringLiteral("RunCount"), QStringLiteral("9"));
    other.setValue(QStringLiteral("Settings"), QStringLiteral("Done"), QStringLiteral("3"));
    other.setValue(QStringLiteral("Settings"), QStringLiteral("Theirs"), QStringLiteral("x"));
    ASSERT_TRUE(other.save(file));

    // The only value changed here, so the save may touch Process alone.
    settings().setPriorityIndex(4);
    ASSERT_TRUE(Configuration::saveSettings(settings()));
    // Loads the file again at each call, so the checks see what is on disk now; a lost key shows
    // up as "missing".
    auto stored = [&](const char* section, const char* key) {
        return IniDocument::load(file)
            .value(QString::fromLatin1(section), QString::fromLatin1(key))
            .value_or(QStringLiteral("missing"));
    };
    EXPECT_EQ(stored("Settings", "Process"), QStringLiteral("4"));
    // Stays 9 although this process holds 7: its own text for RunCount has not changed since the
    // load.
    EXPECT_EQ(stored("GUI", "RunCount"), QStringLiteral("9"));
    EXPECT_EQ(stored("Settings", "Done"), QStringLiteral("3"));
    EXPECT_EQ(stored("Settings", "Theirs"), QStringLiteral("x"));
    EXPECT_EQ(stored("GUI", "DestIndex"), QStringLiteral("2"));

    // A later change of this process wins over the other's; a file lost meanwhile gets every
    // setting back.
    settings().setWhenDoneIndex(1);
    // Done went from 0 to 1 in this process, so it is written over the other copy's 3.
    ASSERT_TRUE(Configuration::saveSettings(settings()));
    EXPECT_EQ(stored("Settings", "Done"), QStringLiteral("1"));
    EXPECT_EQ(stored("Settings", "Process"), QStringLiteral("4"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(Configuration::saveSettings(settings()));
    // RunCount is back at 7, this process's value, and the other copy's key is gone: with no file
    // left to merge into, the save writes its own values only. The two keys the first file lacked
    // are written as well.
    EXPECT_EQ(readFile(file), QByteArray("[GUI]\nOutput=") + existing.toUtf8() +
                                  "\nDestIndex=2\nRunCount=7\n[Settings]\nRename=0\nProcess=4\n"
                                  "Done=1\nNoProgressSeconds=300\nFilesAtOnce=0\n");
}

// Each folder name holds something that a plain "key=value" line would break, lose or take for an
// escape, and must come back unchanged after a save and a load.
TEST_F(SettingsTest, ValuesALineCannotHoldAreWrittenEscapedAndReadBackExactly) {
    const struct {
        const char* name;
        QString folder;
    } cases[] = {
        // A line break would start entries of its own: here one that switches on overwriting.
        {"injected key", path(QStringLiteral("v\n[Settings]\nRename=1\nProcess=0"))},
        {"carriage return", path(QStringLiteral("v\rw"))},
        {"terminal escape", path(QStringLiteral("v\x1b]0;title\x07"))},
        {"tab and DEL", path(QStringLiteral("v\tw\x7f"))},
        {"trailing blank", path(QStringLiteral("v "))},
        {"quoted name", path(QStringLiteral("\"v\""))},
        {"backslashes stay plain", path(QStringLiteral("v\\n"))},
        {"escape-like text", path(QStringLiteral("\"v\\x41\""))},
    };
    for (const auto& c : cases) {
        // The folder has to exist under exactly this name, or the second load would replace it
        // with the fallback.
        ASSERT_TRUE(QDir().mkpath(c.folder)) << c.name;
        // Without the file each case begins as a first run, so the line count below does not
        // depend on the case before.
        QFile::remove(settings().filePath());
        Configuration::loadSettings(settings());
        settings().setOutputFolder(c.folder);
        ASSERT_TRUE(Configuration::saveSettings(settings())) << c.name;
        const QByteArray written = readFile(settings().filePath());
        // Ten lines, one per section and key, each of them plain text.
        EXPECT_EQ(written.count('\n'), 10) << c.name << ": " << written.toStdString();
        // The cast matters where char is signed: the bytes of non-ASCII letters would be negative
        // and fail the comparison.
        for (const char c2 : written)
            EXPECT_TRUE(c2 == '\n' || static_cast<unsigned char>(c2) >= 0x20) << c.name;

        freshSettings();
        Configuration::loadSettings(settings());
        EXPECT_EQ(settings().outputFolder(), c.folder) << c.name;
        // Together with the priority below, this catches the first case: written as it is, its
        // name would store Rename=1 and Process=0.
        EXPECT_FALSE(settings().overwriteExisting()) << c.name;
        EXPECT_EQ(settings().priorityIndex(), 2) << c.name;
    }
}

// The load must return, use the first run's values and tell the user once; a save must then fail
// and leave what stands at the path.
TEST_F(SettingsTest, ASettingsFileThatIsNoRegularFileIsNeitherReadNorReplaced) {
    const QString& file = settings().filePath();
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        // Opening a FIFO without a writer would wait for ever.
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; }},
        {"folder", [&] { return QDir().mkpath(file); }},
        {"link to a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), file); }},
    };
    for (const auto& c : cases) {
        // A new one for each case, so the message counted below belongs to this load.
        ScriptedDesktop desktop;
        ASSERT_TRUE(c.make()) << c.name;
        Configuration::loadSettings(settings());
        EXPECT_EQ(settings().priorityIndex(), 2) << c.name;
        EXPECT_EQ(settings().outputFolder(), documents() + QStringLiteral("/Ostrelle Videos"))
            << c.name;
        ASSERT_EQ(desktop.messages.size(), 1) << c.name;
        EXPECT_TRUE(
            desktop.messages.constFirst().text.contains(QStringLiteral("it is not a regular file")))
            << c.name << ": " << desktop.messages.constFirst().text.toStdString();
        // The settings live on for this run, but nothing replaces what stands there.
        settings().setWhenDoneIndex(1);
        EXPECT_FALSE(Configuration::saveSettings(settings())) << c.name;
        // isFile follows links, so the link test is needed as well: only a plain file at the path
        // would mean that the save had replaced something.
        EXPECT_FALSE(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink()) << c.name;
        // QFile::remove does not delete folders. For the link it removes the link itself, not the
        // device it points to.
        if (QFileInfo(file).isDir())
            QDir(file).removeRecursively();
        else
            QFile::remove(file);
        freshSettings();
    }
}

// A save must get past a FIFO at the lock's path instead of waiting for its other end, and must
// still write the change.
TEST_F(SettingsTest, ALockFileThatIsAFifoDoesNotHoldTheSave) {
    // Loaded before the FIFO is made, so only the save meets it.
    Configuration::loadSettings(settings());
    const QString lock = settings().filePath() + QStringLiteral(".lock");
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    settings().setWhenDoneIndex(2);
    EXPECT_TRUE(Configuration::saveSettings(settings()));
    EXPECT_TRUE(readFile(settings().filePath()).contains("Done=2"));
}

// Writing a new file over the path would turn the link into a plain file and leave the target old,
// so each case checks both the link and the target's content.
TEST_F(SettingsTest, ASettingsFileThatIsALinkStaysALinkAndItsTargetIsWritten) {
    const QString& file = settings().filePath();
    const QString dotfiles = path(QStringLiteral("dotfiles"));
    QDir().mkpath(dotfiles);
    const QString target = dotfiles + QStringLiteral("/quorvane.ini");
    const QString chained = dotfiles + QStringLiteral("/current.ini");
    // The relative link is worked out from the folder of the settings file, because a link's
    // target is resolved from where the link lies. For the same reason the second link needs only
    // the bare file name.
    const struct {
        const char* name;
        QString link;   // what config.ini points to
        QString second; // a link between them, when not empty
        bool targetThere;
    } cases[] = {
        {"absolute", target, {}, true},
        {"relative", QDir(QFileInfo(file).path()).relativeFilePath(target), {}, true},
        {"link to a link", chained, QStringLiteral("quorvane.ini"), true},
        // Dotfiles linked in before the first run.
        {"target not yet there", target, {}, false},
    };
    for (const auto& c : cases) {
        // Also clears the target left by the round before, so the last case really starts with a
        // link that leads nowhere.
        QFile::remove(target);
        if (c.targetThere)
            writeFile(target, "[Settings]\nDone=0\n");
        ASSERT_TRUE(QFile::link(c.link, file)) << c.name;
        if (!c.second.isEmpty()) {
            // The chain is now config.ini to current.ini to quorvane.ini, and a save has to follow
            // both steps.
            ASSERT_TRUE(QFile::link(c.second, chained)) << c.name;
        }
        Configuration::loadSettings(settings());
        settings().setWhenDoneIndex(3);
        ASSERT_TRUE(Configuration::saveSettings(settings())) << c.name;
        // symLinkTarget gives an absolute path and goes one step only: the relative link is
        // therefore compared with target, and the chain with its middle link.
        EXPECT_EQ(QFileInfo(file).symLinkTarget(), c.second.isEmpty() ? target : chained) << c.name;
        EXPECT_TRUE(c.second.isEmpty() || QFileInfo(chained).isSymLink()) << c.name;
        // The file started with Done=0 or did not exist, so the 3 shows that the save went through
        // the link.
        EXPECT_TRUE(readFile(target).contains("Done=3")) << c.name;
        // Removes the links, not what they point to; QFile::link fails when the name is taken, so
        // the next round needs both free.
        QFile::remove(file);
        QFile::remove(chained);
        freshSettings();
    }
}
