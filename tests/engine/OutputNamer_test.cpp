/*
 * Checks how an output file gets its name and how a finished file is put there.
 * Conversion::getOutputPath builds a name from the input and adds (new) until the name can be
 * used. Two strategies share one interface: AutomaticNames moves on to another name, while
 * ExactName keeps the one it was given and reports a problem instead. A name and a check come
 * first, then a StagedOutput for the work, and moveIntoPlace last.
 */
#include "engine/Conversion.h"
#include "engine/ExactOutputName.h"
#include "engine/OutputNamer.h"
#include "engine/StagedOutput.h"
#include "support/AppFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

class OutputNaming : public AppFixture {
  protected:
    void SetUp() override {
        // The base class goes first, because the folder is read from m_app afterwards.
        AppFixture::SetUp();
        preset.extension = QStringLiteral("mp4");
        out = m_app.settings.outputFolder();
    }
    // Creates an empty file, or empties one that is there. A failed ASSERT_TRUE leaves just this
    // helper, not the test that called it.
    void touch(const QString& file) {
        QFile f(out + u'/' + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Preset preset;
    QString out;
};

} // namespace

TEST_F(OutputNaming, AddsNewWhileTheNameIsTakenUnlessOverwriting) {
    touch(QStringLiteral("clip.mp4"));
    touch(QStringLiteral("clip(new).mp4"));
    QDir(out).mkdir(QStringLiteral("folder.mp4"));
    const struct {
        // Just the last extension is exchanged, so my.clip.avi becomes my.clip.mp4. The inputs
        // need not exist; their file names are enough.
        const char* input;
        const char* folderText;
        bool overwrite;
        const char* expected; // relative to the output folder
    } cases[] = {
        {"/in/clip.avi", "", false, "clip(new)(new).mp4"},
        {"/in/clip.avi", "", true, "clip.mp4"},
        {"/in/my.clip.avi", "", false, "my.clip.mp4"},
        {"/in/noextension", "", false, "noextension.mp4"},
        {"/in/folder.mkv", "", false, "folder(new).mp4"}, // a folder takes its name
        {"/in/folder.mkv", "", true, "folder(new).mp4"},  // and is never overwritten
        {"/in/clip.avi", "  ", false, "clip(new)(new).mp4"},
        {"/in/clip.avi", "/", true, "clip.mp4"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.folderText);
        // Blanks around the folder text and a trailing '/' are no part of the path.
        const QString folderText = text.trimmed().isEmpty() ? text + out + text : out + text;
        EXPECT_EQ(
            Conversion::getOutputPath(QString::fromUtf8(c.input), folderText, preset, c.overwrite),
            out + u'/' + QString::fromUtf8(c.expected))
            << c.input << " in '" << folderText.toStdString() << "'";
    }
}

TEST_F(OutputNaming, TheInputItselfIsAlwaysTaken) {
    touch(QStringLiteral("clip.mp4"));
    // Overwriting is on in both calls, yet writing to this name would destroy the file being read,
    // so it counts as taken.
    const QString input = out + QStringLiteral("/clip.mp4");
    EXPECT_EQ(Conversion::getOutputPath(input, out, preset, true),
              out + QStringLiteral("/clip(new).mp4"));
    // Also when reached through another spelling of the folder.
    EXPECT_EQ(Conversion::getOutputPath(input, out + QStringLiteral("/./"), preset, true),
              out + QStringLiteral("/./clip(new).mp4"));
}

TEST_F(OutputNaming, AnythingAtANameTakesItAndInputsAreNeverOverwritten) {
    const QString elsewhere = m_app.settings.outputFolder() + QStringLiteral("/../elsewhere");
    QDir().mkpath(elsewhere);
    touch(QStringLiteral("input.mp4"));
    const QString input = out + QStringLiteral("/input.mp4");
    const QString other = out + QStringLiteral("/other.avi");
    touch(QStringLiteral("other.avi"));
    const BatchInputs inputs(QStringList{input, other});
    // The link's target does not exist. QFile::exists follows links and reports false for it, so
    // the name is found taken only by looking at the link itself.
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/victim.txt"),
                            out + QStringLiteral("/dangling.mp4")));
    // A link to a folder may be replaced when overwriting, unlike a real folder, because the
    // folder behind it stays as it is.
    ASSERT_TRUE(QFile::link(elsewhere, out + QStringLiteral("/linked.mp4")));
    ASSERT_TRUE(QFile::link(input, out + QStringLiteral("/toinput.mp4")));
    // A hard link has no target path to resolve, so comparing paths cannot show that it is the
    // input other.avi; the identity of the file has to be compared.
    ASSERT_EQ(::link(QFile::encodeName(other).constData(),
                     QFile::encodeName(out + QStringLiteral("/hardlink.mp4")).constData()),
              0);
    const struct {
        const char* input;
        bool overwrite;
        const char* expected;
    } cases[] = {
        {"/in/dangling.avi", false, "dangling(new).mp4"},
        {"/in/dangling.avi", true, "dangling.mp4"}, // the link itself is replaced
        {"/in/linked.avi", false, "linked(new).mp4"},
        {"/in/linked.avi", true, "linked.mp4"},
        // Another input of the batch, by its own name, a link or a hard link.
        {"/in/input.avi", true, "input(new).mp4"},
        {"/in/toinput.avi", true, "toinput(new).mp4"},
        {"/in/hardlink.avi", true, "hardlink(new).mp4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            Conversion::getOutputPath(QString::fromUtf8(c.input), out, preset, c.overwrite, inputs),
            out + u'/' + QString::fromUtf8(c.expected))
            << c.input << " overwrite " << c.overwrite;
}

// Both strategies put a checked output into place; only the automatic names move on when the
// name was taken while the file converted.
TEST_F(OutputNaming, ANameTakenMeanwhileMovesAnAutomaticNameOnAndFailsAnExactOne) {
    auto video = std::make_shared<VideoInfo>();
    video->filePath = QStringLiteral("/in/clip.avi");
    video->isValid = true;
    const QString name = out + QStringLiteral("/clip.mp4");
    // Overwriting is off for both namers, which is what makes the name taken meanwhile a conflict.
    const AutomaticNames automatic(out, preset, false, BatchInputs());
    const ExactName exact(name, out, false, BatchInputs());
    const struct {
        const char* what;
        const OutputNamer& namer;
        const char* landsAs; // relative to the output folder; null: not moved
        QString reason;
    } cases[] = {
        {"automatic", automatic, "clip(new).mp4", QString()},
        {"exact", exact, nullptr, ExactOutputName::taken(name)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Not const, because moveIntoPlace changes it to the name the file really got: clip.mp4
        // goes in and clip(new).mp4 comes out.
        QString output = c.namer.nameFor(*video, {});
        ASSERT_EQ(output, name);
        EXPECT_TRUE(c.namer.problemBefore(*video).isEmpty());
        StagedOutput staged(output);
        ASSERT_FALSE(staged.path().isEmpty()) << staged.error().toStdString();
        touch(QStringLiteral("clip.mp4")); // another program writes there meanwhile
        // An empty reason means that the file was moved; the exact namer answers with the text for
        // a taken name.
        EXPECT_EQ(c.namer.moveIntoPlace(*video, staged, output, {}), c.reason);
        if (c.landsAs) {
            EXPECT_EQ(output, out + u'/' + QString::fromUtf8(c.landsAs));
            EXPECT_TRUE(QFile::exists(output));
        }
        // Clears clip.mp4 and whatever landed beside it, so the next namer finds the name free
        // again.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
    }
}

TEST_F(OutputNaming, NamesHeldByOtherFilesOfTheBatchAreNeverGivenAgain) {
    auto video = std::make_shared<VideoInfo>();
    video->filePath = QStringLiteral("/in/clip.avi");
    const AutomaticNames automatic(out, preset, true, BatchInputs());
    EXPECT_TRUE(automatic.namesAhead());
    // clip.mp4 is not on disk and overwriting is on; it is passed over just because another file
    // of the batch holds it.
    EXPECT_EQ(automatic.nameFor(*video, {out + QStringLiteral("/clip.mp4")}),
              out + QStringLiteral("/clip(new).mp4"));
}

TEST_F(OutputNaming, AnExactNameIsCheckedBeforeConverting) {
    touch(QStringLiteral("taken.mp4"));
    auto good = std::make_shared<VideoInfo>();
    good->filePath = QStringLiteral("/in/clip.avi");
    good->isValid = true;
    auto unreadable = std::make_shared<VideoInfo>();
    unreadable->filePath = QStringLiteral("/in/bad.avi");
    unreadable->isValid = false;
    unreadable->errorText = QStringLiteral("Invalid data");
    const QString taken = out + QStringLiteral("/taken.mp4");
    const QString free = out + QStringLiteral("/sub/free.mp4");
    const struct {
        const char* what;
        VideoInfoPtr video;
        QString output;
        bool overwrite;
        QString problem;
    } cases[] = {
        {"free, its folder made", good, free, false, QString()},
        {"taken", good, taken, false, ExactOutputName::taken(taken)},
        {"taken, overwriting", good, taken, true, QString()},
        {"unreadable input", unreadable, free, false,
         QStringLiteral("Failed to load video file: /in/bad.avi. Invalid data")},
    };
    for (const auto& c : cases) {
        const ExactName exact(c.output, QFileInfo(c.output).path(), c.overwrite, BatchInputs());
        EXPECT_FALSE(exact.namesAhead());
        // A taken name is no problem when overwriting, and an input that could not be read is
        // reported with its path and its error text.
        EXPECT_EQ(exact.problemBefore(*c.video), c.problem) << c.what;
        // The name is given back even though it is among the names already held, since an exact
        // name has no alternative.
        EXPECT_EQ(exact.nameFor(*c.video, {c.output}), c.output) << c.what;
    }
    // The test does not make this folder itself; it appears while the namers are created and used.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/sub")).isDir());
}
