/*
 * Runs the user's saved presets through load, save, replace and delete against real files, with
 * the dialogs answered by a script. For one destination, a shipped file in the program folder and
 * a library in the data folder are merged into one table, shipped names first. The tests change
 * either file on disk, drop what is loaded, load again and compare the list of names, so a result
 * in memory is told apart from one that reached the disk. Broken, unwritable, piped and linked
 * library files are covered too, each with what must survive on disk.
 */
#include "presets/UserPresets.h"

#include "presets/LoadedPresets.h"
#include "presets/PresetLibrary.h"
#include "support/AppFixture.h"
#include "support/ScriptedDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace UserPresets;

namespace {

// The destination key. SetUp() maps it to "phone.xml", and both the shipped file and the user's
// library carry that name in their own folders.
const QString kPhone = QStringLiteral("Phone");

// Opening with WriteOnly empties an existing file, so a second call replaces the contents. The
// bytes are on disk at return because the QFile closes as it goes out of scope. A failed ASSERT
// here leaves only this helper; the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Takes names separated by commas and makes one Profile of each, in that order. All are 320x240,
// while preset() makes 640x360, so the width tells which source a listed preset came from. A
// repeated name is written twice, which the broken library test relies on.
QByteArray shippedPhone(const QByteArray& names) {
    QByteArray body;
    for (const QByteArray& name : names.split(','))
        body += "<Profile><Name>" + name +
                "</Name><FrameWidth>320</FrameWidth>"
                "<FrameHeight>240</FrameHeight><AudioFormat>128000</AudioFormat></Profile>";
    return "<?xml version=\"1.0\"?><ProfileSet><acodec>aac</acodec><vcodec>libx264</vcodec>"
           "<ext>mp4</ext>" +
           body + "</ProfileSet>";
}

// Each call makes a new record, so a test may alter its copy without touching one saved earlier.
PresetPtr preset(const QString& name) {
    auto p = std::make_shared<Preset>();
    p->name = name;
    p->videoWidth = QStringLiteral("640");
    p->videoHeight = QStringLiteral("360");
    p->videoBitrate = QStringLiteral("800000");
    p->frameRate = QStringLiteral("25");
    p->aspectRatio = QStringLiteral("16:9");
    p->audioBitrate = QStringLiteral("96000");
    p->sampleRate = QStringLiteral("48000");
    // The trailing blank does not survive a save and a reload: the first test expects "2" back.
    p->channels = QStringLiteral("2 ");
    p->adjustVolume = QStringLiteral("125%");
    p->videoCodec = QStringLiteral("libx264");
    p->audioCodec = QStringLiteral("aac");
    p->extension = QStringLiteral("mp4");
    return p;
}

} // namespace

class UserPresetLibrary_ : public AppFixture {
  protected:
    // The base runs first because path() and m_app come from it. The Profiles folder has to exist
    // before writeShipped(), since QFile creates files but no folders.
    void SetUp() override {
        AppFixture::SetUp();
        m_app.folders.programFolder = path(QStringLiteral("program/"));
        QDir().mkpath(m_app.folders.programFolder + QStringLiteral("Profiles"));
        writeShipped("Small,Large");
        m_app.product.destinationFiles.add(kPhone, QStringLiteral("phone.xml"));
    }
    void writeShipped(const QByteArray& names) {
        writeFile(m_app.folders.programFolder + QStringLiteral("Profiles/phone.xml"),
                  shippedPhone(names));
    }
    // A new run of the program: nothing read yet.
    QStringList listedAfterRestart() {
        // Without this the table loaded earlier would still be there, and the list would prove
        // nothing about the files.
        forgetPresets();
        PresetLibrary::loadPresets(m_app.presets, kPhone);
        return m_app.presets.table(kPhone)->keys();
    }
    // Reads the table in memory and leaves the files alone, so the destination must have been
    // loaded before.
    QStringList listed() const { return m_app.presets.table(kPhone)->keys(); }
    void forgetPresets() { m_app.presets = LoadedPresets(m_app.product, m_app.folders); }
    QString libraryFile() const { return path(QStringLiteral("data/Presets/phone.xml")); }

    // Answers are queued here before the call that asks for them. Messages and questions pile up
    // over the whole test, restarts included, so the expected counts are totals and not per step.
    ScriptedDesktop desktop;
};

TEST_F(UserPresetLibrary_, SavedPresetsFollowTheShippedOnesAndReadBackWhole) {
    PresetLibrary::loadPresets(m_app.presets, kPhone);
    auto kept = preset(QStringLiteral("Kept size"));
    // A kept size goes with an empty width and height, while a kept bit rate is a text in the
    // field itself. Both forms have to come through the file.
    kept->keepSize = true;
    kept->videoWidth.clear();
    kept->videoHeight.clear();
    kept->videoBitrate = QStringLiteral("Keep Original");
    kept->disableAudio = true;
    auto own = preset(QStringLiteral("Own codecs"));
    own->videoCodec = QStringLiteral("mpeg4");
    own->audioCodec = QStringLiteral("libmp3lame");
    own->extension = QStringLiteral("avi");
    // Saved in the opposite order to their creation above, so the expected list shows that the
    // order of saving counts.
    ASSERT_TRUE(savePreset(m_app.presets, kPhone, own));
    ASSERT_TRUE(savePreset(m_app.presets, kPhone, kept));
    EXPECT_EQ(listed(), (QStringList{"Small", "Large", "Own codecs", "Kept size"}));
    EXPECT_TRUE(QFile::exists(libraryFile()));
    EXPECT_TRUE(desktop.messages.isEmpty());

    // A new version of the shipped file leaves the saved presets alone.
    writeShipped("Small,Medium,Large");
    EXPECT_EQ(listedAfterRestart(),
              (QStringList{"Small", "Medium", "Large", "Own codecs", "Kept size"}));
    // These refer to records held by m_app.presets, so nothing may reload or replace the presets
    // until the checks below are done.
    const Preset& a = **m_app.presets.table(kPhone)->value("Own codecs");
    const Preset& b = **m_app.presets.table(kPhone)->value("Kept size");
    // Only strings fit this table; the two flags are checked after it. An empty width passes
    // whether it comes back null or empty, as QString treats the two as equal in a comparison.
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {a.videoWidth, "640"},      {a.videoHeight, "360"},
        {a.videoBitrate, "800000"}, {a.frameRate, "25"},
        {a.aspectRatio, "16:9"},       {a.audioBitrate, "96000"},
        {a.sampleRate, "48000"},    {a.channels, "2"},
        {a.adjustVolume, "125%"},   {a.videoCodec, "mpeg4"},
        {a.audioCodec, "libmp3lame"},   {a.extension, "avi"},
        {b.videoWidth, ""},         {b.videoBitrate, "Keep Original"},
        {b.videoCodec, "libx264"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromLatin1(c.expected));
    // Both values of each flag are read back, so a flag that is lost or stuck shows up in one of
    // the two presets.
    EXPECT_FALSE(a.keepSize);
    EXPECT_FALSE(a.disableAudio);
    EXPECT_TRUE(b.keepSize);
    EXPECT_TRUE(b.disableAudio);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(UserPresetLibrary_, NamesReplacingAndDeleting) {
    PresetLibrary::loadPresets(m_app.presets, kPhone);
    ASSERT_TRUE(savePreset(m_app.presets, kPhone, preset(QStringLiteral("Mine"))));
    ASSERT_TRUE(savePreset(m_app.presets, kPhone, preset(QStringLiteral("Other"))));
    // Names are compared with case, so "small" is free beside the shipped "Small". A name of
    // blanks alone counts as empty.
    const struct {
        const char* name;
        NameCheck check;
    } names[] = {
        {"Small", NameCheck::Shipped}, {"small", NameCheck::Free}, {"   ", NameCheck::Empty},
        {"Mine", NameCheck::Saved},    {"New", NameCheck::Free},
    };
    for (const auto& n : names)
        EXPECT_EQ(checkName(m_app.presets, kPhone, QString::fromLatin1(n.name)), n.check) << n.name;
    EXPECT_FALSE(isUserPreset(m_app.presets, kPhone, QStringLiteral("Small")));
    EXPECT_TRUE(isUserPreset(m_app.presets, kPhone, QStringLiteral("Mine")));

    // Replacing keeps the place in the list; deleting leaves the others and the shipped ones.
    auto replaced = preset(QStringLiteral("Mine"));
    // The helper gives 25, so finding 15 after the restart further down proves that the
    // replacement reached the file.
    replaced->frameRate = QStringLiteral("15");
    // At this level an existing saved name is replaced without a question; asking is left to
    // saveAsWithQuestions().
    ASSERT_TRUE(savePreset(m_app.presets, kPhone, replaced));
    EXPECT_EQ(listed(), (QStringList{"Small", "Large", "Mine", "Other"}));
    // A shipped preset: nothing happens.
    ASSERT_TRUE(deletePreset(m_app.presets, kPhone, QStringLiteral("Small")));
    ASSERT_TRUE(deletePreset(m_app.presets, kPhone, QStringLiteral("Other")));
    // "Small" is still listed although deleting it returned true: for a shipped preset that result
    // means no failure, not that something was removed.
    EXPECT_EQ(listedAfterRestart(), (QStringList{"Small", "Large", "Mine"}));
    EXPECT_EQ(m_app.presets.table(kPhone)->value("Mine").value()->frameRate, QStringLiteral("15"));
    // This takes the last saved preset out. What is left of the library must still load without a
    // message, which the final check covers.
    ASSERT_TRUE(deletePreset(m_app.presets, kPhone, QStringLiteral("Mine")));
    EXPECT_EQ(listedAfterRestart(), (QStringList{"Small", "Large"}));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(UserPresetLibrary_, ABrokenOrUnwritableLibraryLeavesTheShippedPresetsUsable) {
    QDir().mkpath(path(QStringLiteral("data/Presets")));
    // The repeated name is the fault. The first "Kept" is read, the second stops the reading, so
    // one user preset is listed along with the message.
    const QByteArray broken = shippedPhone("Kept,Kept");
    writeFile(libraryFile(), broken);
    PresetLibrary::loadPresets(m_app.presets, kPhone);
    // The shipped presets and the user's presets read before the fault are listed.
    EXPECT_EQ(listed(), (QStringList{"Small", "Large", "Kept"}));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.startsWith(
        QStringLiteral("Failed to load your saved presets for \"Phone\"")));
    // Loading the same destination again in the same run must not repeat the message.
    PresetLibrary::loadPresets(m_app.presets, kPhone);
    EXPECT_EQ(desktop.messages.size(), 1);

    // Saving writes a sound library and keeps the broken one beside it.
    ASSERT_TRUE(savePreset(m_app.presets, kPhone, preset(QStringLiteral("New"))));
    // The old bytes are compared whole, so the copy has to be the file as it was and not a
    // rewritten form of what could be read from it.
    QFile kept(libraryFile() + QStringLiteral(".broken"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), broken);
    // "Kept" was rescued from the broken file and written again together with "New". The new
    // library loads cleanly, so the message count stays at 1.
    EXPECT_EQ(listedAfterRestart(), (QStringList{"Small", "Large", "Kept", "New"}));
    EXPECT_EQ(desktop.messages.size(), 1);

    // A library that cannot be written changes nothing.
    QDir(path(QStringLiteral("data/Presets"))).removeRecursively();
    // With a plain file in the folder's place, no library can be created below it. This holds even
    // for root, whom permission bits would not stop.
    writeFile(path(QStringLiteral("data/Presets")), "a file where the folder belongs");
    forgetPresets();
    PresetLibrary::loadPresets(m_app.presets, kPhone);
    // A failed save must leave the table as it was too. If "Lost" stayed in memory, it would be
    // listed now and vanish at the next start.
    EXPECT_FALSE(savePreset(m_app.presets, kPhone, preset(QStringLiteral("Lost"))));
    EXPECT_EQ(listed(), (QStringList{"Small", "Large"}));
    EXPECT_EQ(checkName(m_app.presets, kPhone, QStringLiteral("Lost")), NameCheck::Free);
}

TEST_F(UserPresetLibrary_, ALibraryThatIsNoRegularFileHoldsNothingUpAndStaysAsItIs) {
    QDir().mkpath(path(QStringLiteral("data/Presets")));
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here.
    // Code that opened the library without looking at its type first would hang this test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(libraryFile()).constData(), 0600), 0);
    PresetLibrary::loadPresets(m_app.presets, kPhone);
    EXPECT_EQ(listed(), (QStringList{"Small", "Large"}));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.contains(QStringLiteral("not a regular file")))
        << desktop.messages.first().text.toStdString();
    // Neither copied aside (which would wait on it) nor replaced.
    EXPECT_FALSE(savePreset(m_app.presets, kPhone, preset(QStringLiteral("New"))));
    // stat() looks at the file without opening it, so the check itself cannot wait on the pipe.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(libraryFile()).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(QFileInfo::exists(libraryFile() + QStringLiteral(".broken")));
}

TEST_F(UserPresetLibrary_, ANameWithControlCharactersNeverBreaksTheSavedLibrary) {
    PresetLibrary::loadPresets(m_app.presets, kPhone);
    // The record carries a shipped name, but the name that counts is the one answered in the
    // dialog.
    const PresetPtr edited = preset(QStringLiteral("Small"));
    // Refused with a message and asked again, rather than written where it cannot be read back.
    desktop.textAnswers << QStringLiteral("Red\x1b[31m") << QStringLiteral("Mine");
    EXPECT_EQ(saveAsWithQuestions(m_app.presets, kPhone, edited, QString()),
              QStringLiteral("Mine"));
    // One message for the refused first answer and none for the second. "Mine" after the restart
    // shows that the file was written and can be read.
    EXPECT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(listedAfterRestart(), (QStringList{"Small", "Large", "Mine"}));
    // The message about the refused name must not carry the raw escape character along.
    for (const ScriptedDesktop::Message& message : desktop.messages)
        EXPECT_FALSE(message.text.contains(u'\x1b')) << message.text.toStdString();
}

TEST_F(UserPresetLibrary_, SaveAsAsksANameAndRefusesShippedNames) {
    PresetLibrary::loadPresets(m_app.presets, kPhone);
    const PresetPtr edited = preset(QStringLiteral("Small"));
    // A shipped name is refused with a message and asked again; blanks around are dropped.
    desktop.textAnswers << QStringLiteral("Small") << QStringLiteral("  Mine  ");
    // One call uses up both answers: "Small" is refused, then "  Mine  " is trimmed and saved as
    // "Mine".
    EXPECT_EQ(saveAsWithQuestions(m_app.presets, kPhone, edited, QString()),
              QStringLiteral("Mine"));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.contains(QStringLiteral("\"Small\"")));
    EXPECT_EQ(edited->name, QStringLiteral("Small")); // the editor's record is not renamed
    EXPECT_EQ(listed(), (QStringList{"Small", "Large", "Mine"}));

    // An existing saved name is replaced only after Yes; No asks again, cancel saves nothing.
    const PresetPtr second = preset(QString());
    // Differs from the 25 of the saved "Mine", so the frame rate tells below whether the
    // replacement took place.
    second->frameRate = QStringLiteral("10");
    desktop.textAnswers << QStringLiteral("Mine");
    desktop.yesNoAnswers << false;
    // After No the name is asked again. No further answer is queued, which ends the call as a
    // cancel and gives no name back.
    EXPECT_EQ(saveAsWithQuestions(m_app.presets, kPhone, second, QString()), std::nullopt);
    // Only the question about replacing is counted here; asking for a name does not add to the
    // questions.
    EXPECT_EQ(desktop.questions.size(), 1);
    EXPECT_EQ(m_app.presets.table(kPhone)->value("Mine").value()->frameRate, QStringLiteral("25"));
    desktop.textAnswers << QStringLiteral("Mine");
    desktop.yesNoAnswers << true;
    EXPECT_EQ(saveAsWithQuestions(m_app.presets, kPhone, second, QString()),
              QStringLiteral("Mine"));
    EXPECT_EQ(m_app.presets.table(kPhone)->value("Mine").value()->frameRate, QStringLiteral("10"));
    desktop.textAnswers << QStringLiteral("   ");
    EXPECT_EQ(saveAsWithQuestions(m_app.presets, kPhone, second, QString()), std::nullopt);
    EXPECT_EQ(listed(), (QStringList{"Small", "Large", "Mine"}));

    // Deleting asks first.
    desktop.yesNoAnswers << false << true;
    EXPECT_FALSE(deleteWithQuestion(m_app.presets, kPhone, QStringLiteral("Mine")));
    // A shipped preset is turned down without a question. If it asked, it would use up the queued
    // Yes, and deleting "Mine" in the next line would fail.
    EXPECT_FALSE(deleteWithQuestion(m_app.presets, kPhone, QStringLiteral("Large")));
    EXPECT_TRUE(deleteWithQuestion(m_app.presets, kPhone, QStringLiteral("Mine")));
    EXPECT_EQ(listed(), (QStringList{"Small", "Large"}));
}

TEST_F(UserPresetLibrary_, ASavedNameThatAShippedPresetTakesLaterStaysInTheFile) {
    PresetLibrary::loadPresets(m_app.presets, kPhone);
    ASSERT_TRUE(savePreset(m_app.presets, kPhone, preset(QStringLiteral("Medium"))));
    writeShipped("Small,Medium,Large");
    EXPECT_EQ(listedAfterRestart(), (QStringList{"Small", "Medium", "Large"}));
    // 320 is the shipped width; the saved "Medium" has 640. While both exist the shipped one wins
    // and the name does not count as the user's.
    EXPECT_EQ(m_app.presets.table(kPhone)->value("Medium").value()->videoWidth,
              QStringLiteral("320"));
    EXPECT_FALSE(isUserPreset(m_app.presets, kPhone, QStringLiteral("Medium")));
    // Once the shipped file drops the name, the saved preset shows again, in its place after the
    // shipped ones. Loading with the clash therefore must not have removed it from the library.
    writeShipped("Small,Large");
    EXPECT_EQ(listedAfterRestart(), (QStringList{"Small", "Large", "Medium"}));
}

TEST_F(UserPresetLibrary_, ALibraryThatIsALinkStaysALinkAndItsTargetIsWritten) {
    QDir().mkpath(path(QStringLiteral("data/Presets")));
    QDir().mkpath(path(QStringLiteral("dotfiles")));
    const QString target = path(QStringLiteral("dotfiles/phone.xml"));
    // Saves without loading the destination first; the lists checked below come from a restart.
    ASSERT_TRUE(savePreset(m_app.presets, kPhone, preset(QStringLiteral("Mine"))));
    // The user keeps the library with the dotfiles and links it back.
    ASSERT_TRUE(QFile::rename(libraryFile(), target));
    // A relative link is resolved from the folder it lies in, so "../.." climbs from data/Presets
    // to the folder that also holds dotfiles.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../dotfiles/phone.xml"), libraryFile()));
    EXPECT_EQ(listedAfterRestart(), (QStringList{"Small", "Large", "Mine"}));
    ASSERT_TRUE(savePreset(m_app.presets, kPhone, preset(QStringLiteral("Other"))));
    // symLinkTarget() gives the absolute path, and an empty string for a plain file. A save that
    // renamed a new file over the link would therefore fail here, even though the presets would
    // still read back.
    EXPECT_EQ(QFileInfo(libraryFile()).symLinkTarget(), target);
    EXPECT_EQ(listedAfterRestart(), (QStringList{"Small", "Large", "Mine", "Other"}));
    // Deleting writes the library as well, so the link is checked after it too.
    ASSERT_TRUE(deletePreset(m_app.presets, kPhone, QStringLiteral("Mine")));
    EXPECT_EQ(QFileInfo(libraryFile()).symLinkTarget(), target);
    EXPECT_EQ(listedAfterRestart(), (QStringList{"Small", "Large", "Other"}));
}
