#include "FfmpegLaunch.h"
#include "ShellWords.h"
#include "base/FileIdentity.h"
#include "base/IniDocument.h"
#include "base/VisibleText.h"
#include "support/CliProgramFolder.h"
#include "support/Clips.h"
#include "support/FakeEncoder.h"
#include "support/MediaCheck.h"
#include "support/PseudoTerminal.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <iostream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The settings file that the program under test uses as well: tests write a RunCount here before a
// run and read back what the run stored.
QString configFile() {
    return TestHome::configHome() + QStringLiteral("/Quorvane/config.ini");
}

// Loads the file anew on each call, because another process changes it. "none" means the key is
// absent, which is not the same as "0": after a run, "0" shows that the first-run settings were
// written but no batch was counted.
QString runCount() {
    return IniDocument::load(configFile())
        .value(QStringLiteral("GUI"), QStringLiteral("RunCount"))
        .value_or(QStringLiteral("none"));
}

// Ends each item with a line break, the last one too, so {"a", "b"} becomes "a\nb\n". Comparing a
// whole stream with this also catches a missing final line break or an extra line.
QByteArray lines(std::initializer_list<const char*> items) {
    QByteArray text;
    for (const char* item : items)
        text += QByteArray(item) + '\n';
    return text;
}

// GoogleTest makes a new fixture object for each test, so each has an empty temporary folder,
// deleted with the object. What lies under TestHome is not covered by that and needs its own
// clean-up.
class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Without this, a RunCount left by an earlier test would shift the counts checked here.
        // The result is ignored because the file may well not exist yet.
        QFile::remove(configFile());
    }
    void TearDown() override { fakeEncoder::clearScripts(); }
    // Joins the name to the temporary folder and creates nothing; a name with a subfolder needs
    // mkpath before a file can be written there.
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(Cli, ListsEveryPresetOfEveryDestination) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const auto r = program.run({QStringLiteral("--list")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The whole output is compared, so the order counts too: destinations in the shipped order,
    // with a tab between destination and preset and nothing else on the line.
    EXPECT_EQ(r.out, lines({"Test Player\tSmall", "Test Audio\tVoice"}));
}

TEST_F(Cli, ListsSavedPresetsAfterTheShippedOnes) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    // A user's saved presets are read from here. The file's destination, Test Player, already has
    // a shipped preset, so the expected list puts "Mine" straight after "Small" and before the
    // next destination, not at the end of the list.
    const QString library = TestHome::configHome() + QStringLiteral("/Quorvane/Presets");
    ASSERT_TRUE(QDir().mkpath(library));
    QFile saved(library + QStringLiteral("/test-player.xml"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write("<ProfileSet><acodec>aac</acodec><vcodec>mpeg4</vcodec><ext>mp4</ext>"
                "<Profile><Name>Mine</Name></Profile></ProfileSet>");
    // Closing writes out QFile's buffer; until then the other process could find the file empty.
    saved.close();
    const auto r = program.run({QStringLiteral("--list")});
    // Removed as soon as the run is over: the folder is outside the test's temporary folder, and a
    // preset left in it would add a line to the list other tests compare.
    QDir(library).removeRecursively();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, lines({"Test Player\tSmall", "Test Player\tMine", "Test Audio\tVoice"}));
}

TEST_F(Cli, ProbesEachFile) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = path(QStringLiteral("clip one.mp4"));
    ASSERT_TRUE(clips::makeClip(clip));
    const QString junk = path(QStringLiteral("junk.avi"));
    QFile junkFile(junk);
    ASSERT_TRUE(junkFile.open(QIODevice::WriteOnly));
    // 2048 bytes that are no video, small enough that the size in megabytes, 2048 / 1048576 =
    // 0.00195, is printed as 0.00MB below.
    junkFile.write(QByteArray(2048, 'j'));
    junkFile.close();
    const QString missing = path(QStringLiteral("missing.avi"));

    const auto good = program.run({QStringLiteral("--probe"), clip});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    const QList<QByteArray> fields = good.out.trimmed().split('\t');
    // An ASSERT, since the lines below index the list up to 5 and a shorter one would be read out
    // of range. The fields are path, duration, size, width, height and verdict.
    ASSERT_EQ(fields.size(), 6) << good.out.toStdString();
    EXPECT_EQ(fields.at(0), clip.toUtf8());
    EXPECT_EQ(fields.at(1), "00:00:01");
    // Checks the unit alone: the number depends on how large the encoder made the clip.
    EXPECT_TRUE(fields.at(2).endsWith("MB"));
    EXPECT_EQ(fields.at(3), "160");
    EXPECT_EQ(fields.at(4), "120");
    EXPECT_EQ(fields.at(5), "OK");

    // A bad file does not stop the others: both get a line and the status becomes 1. The junk file
    // can be opened, so its size is known and its other facts stay blank; for the missing file
    // even the size is blank. Blank fields keep their tabs, five to a line, so a reader can still
    // split by position.
    const auto bad = program.run({QStringLiteral("--probe"), junk, missing});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, (junk +
                        QStringLiteral(
                            "\t\t0.00MB\t\t\tUnsupported file format or the file is corrupted.\n") +
                        missing + QStringLiteral("\t\t\t\t\tCan't access file.\n"))
                           .toUtf8());
}

// Two inputs with one file name go into one output folder, first without and then with
// --overwrite, to show how output names are chosen and that a run counts as one batch however many
// files it has.
TEST_F(Cli, ConvertsNamingOutputsByItsOwnFlagAndCountsTheBatch) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    QDir().mkpath(path(QStringLiteral("a")));
    QDir().mkpath(path(QStringLiteral("b")));
    ASSERT_TRUE(clips::makeClip(path(QStringLiteral("a/clip.mp4"))));
    ASSERT_TRUE(
        QFile::copy(path(QStringLiteral("a/clip.mp4")), path(QStringLiteral("b/clip.mp4"))));
    // Neither "new" nor "out" exists yet, so the program has to make both levels itself.
    const QString out = path(QStringLiteral("new/out"));
    const QStringList convert{
        QStringLiteral("--destination"),    QStringLiteral("Test Player"),
        QStringLiteral("--preset"),         QStringLiteral("Small"),
        QStringLiteral("--output"),         out,
        path(QStringLiteral("a/clip.mp4")), path(QStringLiteral("b/clip.mp4"))};

    const auto first = program.run(convert);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    // Progress is a message (standard error); standard output is kept for data.
    EXPECT_EQ(first.err, lines({"Converting clip.mp4 ... Done.", "Converting clip.mp4 ... Done.",
                                "All files converted."}));
    EXPECT_TRUE(first.out.isEmpty());
    // Both inputs want clip.mp4. The first gets it and the second is moved aside to clip(new).mp4,
    // so neither output is lost.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/clip.mp4")).size() > 0);
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/clip(new).mp4")).size() > 0);
    EXPECT_EQ(runCount(), QStringLiteral("1"));

    // Before the files: options end at the first file.
    const auto second = program.run(QStringList{QStringLiteral("--overwrite")} + convert);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    // A second run that avoided existing names, as the first did, would have to find a third one
    // for the same inputs. Its absence shows that the flag let the existing outputs be replaced.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/clip(new)(new).mp4")));
    EXPECT_EQ(runCount(), QStringLiteral("2"));
    // The command line's flag is its own: the desktop program's setting is left as it was.
    EXPECT_EQ(
        IniDocument::load(configFile()).value(QStringLiteral("Settings"), QStringLiteral("Rename")),
        QStringLiteral("0"));
}

TEST_F(Cli, ARejectedFileIsReportedAndLeftOut) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip));
    // Placed before the good clip on the command line, so the run also shows that a rejected file
    // does not keep the later ones from being converted.
    const QString missing = path(QStringLiteral("missing.avi"));
    const auto r =
        program.run({QStringLiteral("--destination"), QStringLiteral("Test Player"),
                     QStringLiteral("--preset"), QStringLiteral("Small"),
                     QStringLiteral("--output"), path(QStringLiteral("out")), missing, clip});
    EXPECT_EQ(r.exitCode, 1);
    // The rejection is told in full before the first status line, and the rejected file still
    // counts in the total: one of two converted, one rejected. With a file left out the exit
    // status is 1, although the conversion itself succeeded.
    EXPECT_EQ(r.err,
              ("Failed to load video file: " + missing + ". Can't access file.\n").toUtf8() +
                  lines({"Converting clip.mp4 ... Done.", "1 of 2 files converted, 1 rejected."}));
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(Cli, PrintCommandConvertsNothing) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    // The space and the apostrophe have to survive shell quoting. The leading dash sits behind the
    // folder's path, so the argument as a whole is not mistaken for an option, but it does carry
    // over into the output's name.
    const QString clip = path(QStringLiteral("-dash clip's.mp4"));
    // A 16:9 source, larger than the preset's picture, so that scaling and shape can be checked
    // further down: 160 wide at 16:9 is 160 * 9 / 16 = 90 high.
    ASSERT_TRUE(clips::makeClip(clip, 1.0, QStringLiteral("320x180")));
    const QString out = path(QStringLiteral("out"));
    const auto r =
        program.run({QStringLiteral("--destination"), QStringLiteral("Test Audio"),
                     QStringLiteral("--preset"), QStringLiteral("Voice"),
                     QStringLiteral("--output"), out, QStringLiteral("--print-command"), clip});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString output = QStringLiteral("%1/-dash clip's.m4a").arg(out);
    // The options, then the FFmpeg command the encoder makes of them.
    const std::vector<std::string> ffmpeg{Encode::ffmpegProgram(),
                                          "-nostdin",
                                          "-i",
                                          "file:" + clip.toStdString(),
                                          "-vn",
                                          "-c:a",
                                          "aac",
                                          "-ac",
                                          "1",
                                          "-ar",
                                          "44100",
                                          "-b:a",
                                          "64000",
                                          "-sn",
                                          "-dn",
                                          "-y",
                                          "file:" + output.toStdString()};
    // Two lines are expected: the preset's options, with a leading space and plain double quotes,
    // and then the command that can really be run, quoted by the same shellCommandLine the
    // program's own code provides. Passing both names to one arg call keeps a percent sign in the
    // first from being taken as a place marker.
    EXPECT_EQ(QString::fromUtf8(r.out),
              QStringLiteral(" -i \"%1\" -acodec aac -ab 64000 -ac 1 -ar 44100 -y  \"%2\"\n")
                      .arg(clip, output) +
                  QString::fromStdString(Encode::shellCommandLine(ffmpeg)) + u'\n');
    // Not even the output folder may appear when a command is merely printed.
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(runCount(), QStringLiteral("0")); // first-run settings, no batch counted

    // A video preset's command, pasted into a shell, gives the clip inside the preset's frame,
    // in its own 16:9 shape.
    QDir().mkpath(out);
    // The folder was made by hand just before, since the printed FFmpeg command writes into it and
    // FFmpeg does not create folders.
    const auto video =
        program.run({QStringLiteral("--destination"), QStringLiteral("Test Player"),
                     QStringLiteral("--preset"), QStringLiteral("Small"),
                     QStringLiteral("--output"), out, QStringLiteral("--print-command"), clip});
    EXPECT_EQ(video.exitCode, 0) << video.err.toStdString();
    const QList<QByteArray> printed = video.out.trimmed().split('\n');
    ASSERT_EQ(printed.size(), 2) << video.out.toStdString();
    // A real shell parses the second line, so wrong quoting of the space or apostrophe would fail
    // here even if the text looked right.
    const media::ProgramRun pasted = media::runProgram(
        QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromUtf8(printed.at(1))});
    EXPECT_EQ(pasted.exitCode, 0) << pasted.output.toStdString();
    const media::Inspection result = media::inspect(out + QStringLiteral("/-dash clip's.mp4"));
    ASSERT_NE(result.first("video"), nullptr) << result.errors.toStdString();
    EXPECT_EQ(result.first("video")->width, 160);
    EXPECT_EQ(result.first("video")->height, 90);
    EXPECT_EQ(result.first("video")->displayAspect, QStringLiteral("16:9"));
}

TEST_F(Cli, ProbeAsJsonGivesOneObjectPerFileAndLine) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    // A double quote and a tab both need escaping inside a JSON string; written raw they would
    // make the line invalid JSON.
    const QString clip = path(QStringLiteral("clip \"one\"\t.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 2.0));
    const QString junk = path(QStringLiteral("junk.avi"));
    QFile junkFile(junk);
    ASSERT_TRUE(junkFile.open(QIODevice::WriteOnly));
    junkFile.write(QByteArray(2048, 'j'));
    junkFile.close();
    const QString missing = path(QStringLiteral("missing.avi"));

    const auto r =
        program.run({QStringLiteral("--probe"), QStringLiteral("--json"), clip, junk, missing});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // Splitting at line breaks is enough because JSON escapes a line break inside a string, so a
    // raw one can only stand between objects.
    const QList<QByteArray> objects = r.out.trimmed().split('\n');
    ASSERT_EQ(objects.size(), 3) << r.out.toStdString();
    QList<QJsonObject> files;
    for (const QByteArray& line : objects) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        ASSERT_TRUE(document.isObject()) << line.toStdString();
        files.append(document.object());
    }
    const QJsonObject good = files.at(0);
    EXPECT_EQ(good.value(QStringLiteral("path")).toString(), clip);
    EXPECT_NEAR(good.value(QStringLiteral("duration")).toDouble(), 2.0, 0.1);
    EXPECT_EQ(good.value(QStringLiteral("size")).toInteger(), QFileInfo(clip).size());
    EXPECT_EQ(good.value(QStringLiteral("width")).toInteger(), 160);
    EXPECT_EQ(good.value(QStringLiteral("height")).toInteger(), 120);
    EXPECT_EQ(good.value(QStringLiteral("video_codec")).toString(), QStringLiteral("h264"));
    EXPECT_EQ(good.value(QStringLiteral("audio_codec")).toString(), QStringLiteral("aac"));
    EXPECT_TRUE(good.value(QStringLiteral("ok")).toBool());
    // isNull holds for a key that is present with the value null. A missing key gives Undefined,
    // for which isNull is false, so this also proves that "error" is written for a good file.
    EXPECT_TRUE(good.value(QStringLiteral("error")).isNull());

    // What the two bad files should report. The junk file's size is known even though its content
    // is not, while the missing file has no size at all, hence a number in one row and null in the
    // other.
    const struct {
        QString path;
        QJsonValue size;
        const char* error;
    } bad[] = {
        {junk, 2048, "Unsupported file format or the file is corrupted."},
        {missing, QJsonValue::Null, "Can't access file."},
    };
    for (qsizetype i = 0; i < 2; ++i) {
        // The good clip is object 0, so row 0 here belongs to object 1 and row 1 to object 2:
        // objects come in the order the files were given.
        const QJsonObject file = files.at(i + 1);
        const auto& c = bad[i];
        EXPECT_EQ(file.value(QStringLiteral("path")).toString(), c.path);
        // Compared as JSON values, not as integers: toInteger would turn null into 0 and hide the
        // difference between an unknown size and an empty file.
        EXPECT_EQ(file.value(QStringLiteral("size")), c.size) << c.error;
        EXPECT_FALSE(file.value(QStringLiteral("ok")).toBool()) << c.error;
        EXPECT_EQ(file.value(QStringLiteral("error")).toString(), QString::fromUtf8(c.error));
        for (const char* unknown : {"duration", "width", "height", "video_codec", "audio_codec"})
            EXPECT_TRUE(file.value(QString::fromLatin1(unknown)).isNull()) << unknown;
    }
}

TEST_F(Cli, HelpAndVersionNeedNoMode) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    // Both spellings must work with no mode option beside them and end with status 0, unlike the
    // usage errors, which end with 2.
    for (const char* option : {"-h", "--help"}) {
        const auto r = program.run({QString::fromLatin1(option)});
        EXPECT_EQ(r.exitCode, 0) << option;
        for (const char* listed :
             {"--list", "--probe", "--destination <name>", "--preset <name>", "--output <folder>",
              "--overwrite", "--print-command", "--jobs <n>", "--version", "--help"})
            EXPECT_TRUE(r.out.contains(listed)) << option << " lists " << listed;
        EXPECT_FALSE(r.out.contains("--help-all")) << option;
        // quorvane-cli's own option for the copies that convert parts of its batch.
        EXPECT_FALSE(r.out.contains("--batch-part")) << option;
    }
    const auto r = program.run({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    // The version macro is a string literal joined at compile time, so the program must have been
    // built with the same version as this test.
    EXPECT_EQ(r.out, QByteArray("quorvane-cli " QUORVANE_VERSION "\n"));
}

// Wrong usage has a status of its own, 2, apart from the 1 that stands for files that failed. Each
// case is meant to break one rule; the rest of its command line is sound, so that the status
// cannot come from something else.
TEST_F(Cli, BadUsageExitsWithTwo) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    // A plain file, so that the folder "a file/out" cannot be made: a path cannot go on below
    // something that is not a folder.
    QFile blocker(path(QStringLiteral("a file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString clip = clips::sharedClip();
    // An empty clip name would give the cases a second reason to fail and so prove nothing.
    ASSERT_FALSE(clip.isEmpty());
    const QString out = path(QStringLiteral("out"));
    // Some cases lie just beside valid input. "Test" is the beginning of both destination names,
    // so a prefix must not match; "Voice" is a real preset, but of the other destination; and "  "
    // is an output name that is not empty yet still blank.
    const struct {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"no mode", {clip}},
        {"two modes", {QStringLiteral("--list"), QStringLiteral("--probe"), clip}},
        {"unknown option", {QStringLiteral("--frobnicate")}},
        // Qt's --help-all would only add options that mean nothing here: not offered.
        {"help-all", {QStringLiteral("--help-all")}},
        {"probe without files", {QStringLiteral("--probe")}},
        {"json without probe", {QStringLiteral("--json"), QStringLiteral("--list")}},
        {"unknown destination",
         {QStringLiteral("--destination"), QStringLiteral("Test"), QStringLiteral("--preset"),
          QStringLiteral("Small"), QStringLiteral("--output"), out, clip}},
        {"unknown preset",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Voice"), QStringLiteral("--output"), out,
          clip}},
        {"no output",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), clip}},
        {"no files",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"), out}},
        {"blank output",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"),
          QStringLiteral("  "), clip}},
        {"output folder cannot be made",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"),
          path(QStringLiteral("a file/out")), clip}},
        {"negative jobs",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"), out,
          QStringLiteral("--jobs"), QStringLiteral("-2"), clip}},
        {"more jobs than the window allows",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"), out,
          QStringLiteral("--jobs"), QStringLiteral("65"), clip}},
        {"jobs not a number",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"), out,
          QStringLiteral("--jobs=all"), clip}},
        {"jobs without converting", {QStringLiteral("--probe"), QStringLiteral("--jobs=2"), clip}},
    };
    for (const auto& c : cases) {
        const auto r = program.run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.name;
        // The message goes to standard error and standard output stays empty, so a script that
        // reads data from it gets none on a usage error.
        EXPECT_FALSE(r.err.isEmpty()) << c.name;
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
    // Several cases name this folder along with a valid destination, so its absence shows that the
    // arguments were checked before anything was created.
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(runCount(), QStringLiteral("0")); // first-run settings, no batch counted
}

// Two files are given and the encoder hangs on the first, so one signal has to abort a running
// conversion and skip a waiting one. Both signals use the same output folder, which must be clean
// again after the first round.
TEST_F(Cli, CtrlCOrTerminationAbortsTheBatchAndEndsTheEncoder) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(
        {QStringLiteral("out"), QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n  Stream "
                                               "#0:0: Video: h264, yuv420p, 160x120\\n")});
    const QString a = path(QStringLiteral("a.avi"));
    const QString b = path(QStringLiteral("b.avi"));
    QFile(a).open(QIODevice::WriteOnly);
    QFile(b).open(QIODevice::WriteOnly);

    for (const int signal : {SIGINT, SIGTERM}) {
        // Named after the signal, so the marker left by the SIGINT round cannot satisfy the wait
        // of the SIGTERM round.
        const QString marker = path(QStringLiteral("encoder running %1").arg(signal));
        // The steps run in order: progress is printed, the marker is written, then the encoder
        // sleeps. Once the marker has content the conversion is certainly under way, and the sleep
        // keeps it there until the signal comes.
        fakeEncoder::setConvertScript(
            {QStringLiteral("out"), QStringLiteral("frame=  1 time=0.50 x\\r"),
             QStringLiteral("mark"), marker, QStringLiteral("sleep"), QStringLiteral("60000")});
        QProcess cli;
        cli.start(program.cli(), {QStringLiteral("--destination"), QStringLiteral("Test Player"),
                                  QStringLiteral("--preset"), QStringLiteral("Small"),
                                  QStringLiteral("--output"), path(QStringLiteral("out")), a, b});
        ASSERT_TRUE(cli.waitForStarted());
        const QDeadlineTimer patience(60000);
        // Waits for the marker's size, not its existence, because the file may be there a moment
        // before the id is written into it. The process state is checked as well, so a program
        // that ends early fails the test at once and not after a minute.
        while (!QFileInfo(marker).size() && !patience.hasExpired() &&
               cli.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(QFileInfo(marker).size() > 0) << cli.readAllStandardError().toStdString();
        QFile markerFile(marker);
        ASSERT_TRUE(markerFile.open(QIODevice::ReadOnly));
        const qint64 encoder = markerFile.readAll().toLongLong();

        ::kill(static_cast<pid_t>(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(60000));
        // NormalExit means that the program caught the signal and left by itself. Had the signal
        // killed it, Qt would report CrashExit and the exit code would mean nothing.
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit) << signal;
        // The shell's convention: 128 + the signal's number (130 for Ctrl+C).
        EXPECT_EQ(cli.exitCode(), 128 + signal) << signal;
        // a.avi was running and is aborted, b.avi had not begun and is skipped without a status
        // line of its own: 0 converted + 1 aborted + 1 skipped makes the 2 files.
        EXPECT_EQ(cli.readAllStandardError(),
                  lines({"Converting a.avi ... Aborted.", "The convert process aborted by user.",
                         "0 of 2 files converted, 1 aborted, 1 skipped."}))
            << signal;
        EXPECT_TRUE(cli.readAllStandardOutput().isEmpty()) << signal;
        // The aborted file's staged output went with it.
        EXPECT_EQ(QDir(path(QStringLiteral("out")))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("log.txt")})
            << signal;
        // The encoder no longer runs (a process that is gone or a zombie has no command line).
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(encoder));
        EXPECT_TRUE(!commandLine.open(QIODevice::ReadOnly) || commandLine.readAll().isEmpty())
            << signal;
    }
}

TEST_F(Cli, OnATerminalALiveLineShowsTheProgress) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    // With a duration of 10 seconds, the encoder's time=00:00:05.00 in the next script is 5 / 10,
    // the 50.0% expected in the live line.
    fakeEncoder::setProbeScript(
        {QStringLiteral("out"), QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n")});
    fakeEncoder::setConvertScript({QStringLiteral("out"),
                                   QStringLiteral("frame=  5 time=00:00:05.00 x\\r"),
                                   QStringLiteral("touch-output")});
    const QString a = path(QStringLiteral("a.avi"));
    QFile(a).open(QIODevice::WriteOnly);

    // Wide enough for the whole live line.
    const int terminal = openPseudoTerminal(200, 40);
    ASSERT_GE(terminal, 0);
    QProcess cli;
    // Standard error alone is attached to the terminal; standard output stays a pipe and must
    // remain empty. The name is copied into a QString at once because ptsname returns a buffer
    // that a later call may overwrite.
    cli.setStandardErrorFile(QString::fromLocal8Bit(::ptsname(terminal)));
    cli.start(program.cli(), {QStringLiteral("--destination"), QStringLiteral("Test Player"),
                              QStringLiteral("--preset"), QStringLiteral("Small"),
                              QStringLiteral("--output"), path(QStringLiteral("out")), a});
    QByteArray shown;
    char buffer[4096];
    // Read while it runs, so a full terminal buffer never holds the program up.
    while (!cli.waitForFinished(50)) {
        for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, n);
        // waitForFinished also returns false when the process never started. Without this check
        // such a failure would keep the loop going for ever.
        ASSERT_NE(cli.state(), QProcess::NotRunning);
    }
    // Picks up what the program wrote between the last read in the loop and its end; the closing
    // lines would often be missing otherwise.
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    ::close(terminal);

    EXPECT_EQ(cli.exitCode(), 0) << shown.toStdString();
    EXPECT_TRUE(cli.readAllStandardOutput().isEmpty());
    // A carriage return and the erase-to-end-of-line sequence start each repaint, so a shorter
    // text leaves nothing of a longer one behind. The encoder's "frame=  5" appears with a single
    // space, and the \xc2\xb7 bytes are the UTF-8 form of the middle dot.
    EXPECT_TRUE(shown.contains("\r\x1b[KConverting a.avi ... [50.0%] [File 1 of 1 \xc2\xb7 0:00 "
                               "elapsed \xc2\xb7 this file 50%] frame= 5 time=00:00:05.00 x"))
        << shown.toStdString();
    // The program writes a plain line break; the terminal itself turns it into "\r\n", which is
    // what arrives at this end.
    EXPECT_TRUE(shown.endsWith("\r\x1b[KConverting a.avi ... Done.\r\n\r\x1b[KAll files "
                               "converted.\r\x1b[KAll files converted.\r\n"))
        << shown.toStdString();
}

namespace {

// A test can create this folder beforehand and see after the runs whether anything was left in it.
QString temporaryFolder() {
    return TestHome::configHome() + QStringLiteral("/Quorvane/temp");
}

// Every file and folder below folder, with its size for files.
QStringList treeOf(const QString& folder) {
    QStringList entries;
    // Hidden and System bring in dot files, dangling links and special files, which a default
    // listing would leave out and a check for leftovers must see.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        entries.append(it.filePath());
    }
    // QDirIterator promises no order, so without sorting two listings of the same folder could
    // differ.
    entries.sort();
    return entries;
}

// Waits until the process that wrote its id into marker has ended (gone or a zombie).
bool processEnded(qint64 pid) {
    // An encoder may take a moment to go after its parent has, so its end is waited for and not
    // checked just once.
    const QDeadlineTimer patience(20000);
    while (!patience.hasExpired()) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!commandLine.open(QIODevice::ReadOnly) || commandLine.readAll().isEmpty())
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Returns the process id the encoder wrote into marker, or 0 when the time ran out, cli ended
// first or the text is no number. Callers must check for a value above 0 before they use it: for
// kill, 0 would mean the test's own process group.
qint64 waitForMarker(const QString& marker, QProcess& cli) {
    const QDeadlineTimer patience(60000);
    while (!QFileInfo(marker).size() && !patience.hasExpired() && cli.state() == QProcess::Running)
        QThread::msleep(20);
    QFile file(marker);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toLongLong() : 0;
}

} // namespace

TEST_F(Cli, SeveralRunningCopiesKeepTheirOwnTranscripts) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    ASSERT_TRUE(QDir().mkpath(temporaryFolder())); // one temporary folder shared by all
    // The facts a probe must print for one clip, kept as the text of the output's columns so that
    // they can be compared without conversion.
    struct Clip {
        QString file;
        double seconds;
        const char* size;
        const char* duration;
        const char* width;
    };
    // The clips differ in both length and size, so a line that mixed one file's name with
    // another's facts could not pass unnoticed.
    const QList<Clip> clipList{
        {path(QStringLiteral("one.mp4")), 1.0, "160x120", "00:00:01", "160"},
        {path(QStringLiteral("two.mp4")), 2.0, "176x144", "00:00:02", "176"},
        {path(QStringLiteral("three.mp4")), 3.0, "320x240", "00:00:03", "320"}};
    for (const Clip& c : clipList)
        ASSERT_TRUE(clips::makeClip(c.file, c.seconds, QString::fromLatin1(c.size)));
    // Three probing copies, each going through the files in its own order, beside a converting
    // one, all at once.
    std::vector<std::unique_ptr<QProcess>> probers;
    for (int copy = 0; copy < 3; ++copy) {
        QStringList arguments{QStringLiteral("--probe")};
        // Four rounds of three files give each copy 12 names. The start shifts with the copy and
        // the round: copy 0 begins one, two, three, and copy 1 begins two, three, one, so that the
        // copies tend to work on different files at the same moment.
        for (int round = 0; round < 4; ++round)
            for (int k = 0; k < 3; ++k)
                arguments.append(clipList.at((k + copy + round) % 3).file);
        probers.push_back(std::make_unique<QProcess>());
        probers.back()->start(program.cli(), arguments);
    }
    QProcess converter;
    converter.start(program.cli(), {QStringLiteral("--destination"), QStringLiteral("Test Player"),
                                    QStringLiteral("--preset"), QStringLiteral("Small"),
                                    QStringLiteral("--output"), path(QStringLiteral("out")),
                                    clipList.at(2).file, clipList.at(1).file});
    int right = 0;
    for (const auto& prober : probers) {
        ASSERT_TRUE(prober->waitForFinished(240000));
        EXPECT_EQ(prober->exitCode(), 0) << prober->readAllStandardError().toStdString();
        for (const QByteArray& line : prober->readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> fields = line.split('\t');
            ASSERT_EQ(fields.size(), 6) << line.toStdString();
            for (const Clip& c : clipList)
                if (fields.at(0) == c.file.toUtf8()) {
                    EXPECT_EQ(fields.at(1), c.duration) << line.toStdString();
                    EXPECT_EQ(fields.at(3), c.width) << line.toStdString();
                    EXPECT_EQ(fields.at(5), "OK") << line.toStdString();
                    right += fields.at(1) == c.duration && fields.at(3) == c.width;
                }
        }
    }
    // Counts 3 copies * 12 lines = 36 correct lines. The checks inside the loop run for lines that
    // are there and name a known clip; a line that was lost or carried a wrong name shows up only
    // in this sum.
    EXPECT_EQ(right, 3 * 12);
    ASSERT_TRUE(converter.waitForFinished(240000));
    EXPECT_EQ(converter.exitCode(), 0) << converter.readAllStandardError().toStdString();
    EXPECT_TRUE(converter.readAllStandardOutput().isEmpty());
    // The converter shares the machine and the temporary folder with the three probers, and yet
    // its own messages must be complete and in the order its files were given.
    EXPECT_EQ(converter.readAllStandardError(),
              lines({"Converting three.mp4 ... Done.", "Converting two.mp4 ... Done.",
                     "All files converted."}));
    // The copies must also have cleared away whatever they put into the shared folder.
    EXPECT_TRUE(QDir(temporaryFolder()).isEmpty())
        << treeOf(temporaryFolder()).join(u' ').toStdString();
}

TEST_F(Cli, ProbeLinesStayOneRecordEachAndNamesTheCause) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    // The name holds characters that would break a tab-separated line or act on a terminal: tab,
    // line break, carriage return, an escape sequence, and U+2028, which is a line separator. The
    // backslash is included because it introduces the escapes and so has to be doubled itself.
    const QString odd = path(QStringLiteral("tab\there\nnew line\r\x1b[2J\\ \u2028.mp4"));
    ASSERT_TRUE(QFile::copy(clip, odd));
    const auto r = program.run({QStringLiteral("--probe"), odd});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One record, one line break: the line break in the name must have been escaped.
    EXPECT_EQ(r.out.count('\n'), 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.startsWith(
        (path(QStringLiteral("tab\\there\\nnew line\\r\\x1b[2J\\\\ \\u2028.mp4")) + u'\t')
            .toUtf8()))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(".mp4\t00:00:01\t")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("MB\t160\t120\tOK\n")) << r.out.toStdString();

    // A name whose bytes are not UTF-8 (the shell hands the bytes over unchanged).
    const QByteArray badName = QFile::encodeName(path(QStringLiteral("clip"))) + "\xff.mp4";
    // Made with the system call on raw bytes, because 0xff is never valid in UTF-8 and a QString
    // could not hold the name unchanged.
    const int fd = ::open(badName.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    QProcess shell;
    // printf's octal \377 is the byte 0xff, put together inside the shell so that it never passes
    // through a QString. The program becomes $0 and the start of the path $1, and exec replaces
    // the shell, so the exit code read below is the program's own.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\" --probe \"$1$(printf '\\377').mp4\""), program.cli(),
                 path(QStringLiteral("clip"))});
    ASSERT_TRUE(shell.waitForFinished(60000));
    ::unlink(badName.constData()); // a name Qt cannot spell, so the folder's clean-up cannot either
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_TRUE(shell.readAllStandardOutput().endsWith(
        "\tThe file name is not valid UTF-8 text; rename the file to use it.\n"));
}

TEST_F(Cli, DescribingMakesNoFolderAndWritesNothing) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    // Deleted first so that a folder or settings file made by one of these commands would show as
    // a new path; if it were already there, making it again would go unseen.
    QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
    const QStringList before = treeOf(TestHome::home());
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--version")}, QStringList{QStringLiteral("--probe"), clip},
          QStringList{QStringLiteral("--list")}}) {
        const auto r = program.run(arguments);
        EXPECT_EQ(r.exitCode, 0) << arguments.join(u' ').toStdString() << r.err.toStdString();
        // Checked after each command, so a failure names the one that created something.
        EXPECT_EQ(treeOf(TestHome::home()), before) << arguments.join(u' ').toStdString();
    }
}

TEST_F(Cli, AMissingFfmpegIsToldForEachFileButProbingNeedsNone) {
    // A program name with a slash is run directly and not searched for in PATH, so emptying PATH
    // below could not make it disappear.
    if (Encode::ffmpegProgram().find('/') != std::string::npos)
        GTEST_SKIP() << "this build runs FFmpeg by a fixed path, not from PATH";
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    const QByteArray searchPath = qgetenv("PATH");
    // Child processes inherit the changed variable, which now leads to the program folder alone,
    // where no ffmpeg can be found. It belongs to the whole test process, so the old value is put
    // back straight after the two runs and before any check.
    qputenv("PATH", QFile::encodeName(path(QStringLiteral("program"))));
    const auto probed = program.run({QStringLiteral("--probe"), clip});
    const auto converted = program.run(
        {QStringLiteral("--destination"), QStringLiteral("Test Player"), QStringLiteral("--preset"),
         QStringLiteral("Small"), QStringLiteral("--output"), path(QStringLiteral("out")), clip});
    qputenv("PATH", searchPath);
    // The probe worker reads the file with FFmpeg's libraries, not the program.
    EXPECT_EQ(probed.exitCode, 0) << probed.out.toStdString();
    EXPECT_TRUE(probed.out.startsWith((clip + QStringLiteral("\t00:00:01\t")).toUtf8()))
        << probed.out.toStdString();
    // Probing and converting part ways here: the conversion fails with status 1 and passes on the
    // system's reason for not being able to start the encoder.
    EXPECT_EQ(converted.exitCode, 1);
    EXPECT_TRUE(converted.err.contains("cannot run ffmpeg: No such file or directory"))
        << converted.err.toStdString();
}

// SIGKILL cannot be caught, so the program has no chance to stop its child when it comes; whatever
// ends the encoder must have been arranged before. Both the step that reads a file and the one
// that converts it are checked.
TEST_F(Cli, KilledOutrightItTakesTheEncoderWithIt) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    const QString a = path(QStringLiteral("a.avi"));
    QFile(a).open(QIODevice::WriteOnly);
    const struct {
        const char* step;
        QStringList arguments;
    } cases[] = {
        {"probe", {QStringLiteral("--probe"), a}},
        {"conversion",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"),
          path(QStringLiteral("out")), a}},
    };
    for (const auto& c : cases) {
        const QString marker = path(QStringLiteral("encoder of the ") + QLatin1String(c.step));
        // Writes its process id and then sleeps far longer than the test waits, so an encoder that
        // is gone at the end did not simply finish.
        const QStringList stall{QStringLiteral("mark"), marker, QStringLiteral("sleep"),
                                QStringLiteral("600000")};
        const QStringList describe{QStringLiteral("out"),
                                   QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n")};
        // For "probe" the description itself must hang. For "conversion" it has to succeed, or the
        // program would never reach the encoder. The step is wrapped in a QByteArray because == on
        // two plain char pointers compares addresses, not text.
        fakeEncoder::setProbeScript(QByteArray(c.step) == "probe" ? stall : describe);
        fakeEncoder::setConvertScript(stall);
        QProcess cli;
        cli.start(program.cli(), c.arguments);
        ASSERT_TRUE(cli.waitForStarted());
        const qint64 encoder = waitForMarker(marker, cli);
        ASSERT_GT(encoder, 0) << c.step << cli.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(cli.processId()), SIGKILL);
        ASSERT_TRUE(cli.waitForFinished(60000));
        EXPECT_TRUE(processEnded(encoder)) << c.step;
    }
}

TEST_F(Cli, AnUnwritableTemporaryFolderDoesNotHinderProbing) {
    // An ordinary user's view: run as root, the program drops to "nobody" before it starts.
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    // Read and enter for everyone, write for the owner: 0755. QTemporaryDir creates its folder for
    // the owner alone, which would shut out the other user this test may run the program as.
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(shared.path(), open));
    // Laid out in the shared folder and not in the fixture's own, which another user could not
    // enter.
    const CliProgramFolder program(shared.filePath(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = shared.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(QFile::copy(clips::sharedClip(), clip));
    QFile::setPermissions(clip,
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString temp = shared.filePath(QStringLiteral("config/Quorvane/temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const QStringList folders{shared.filePath(QStringLiteral("config")),
                              shared.filePath(QStringLiteral("config/Quorvane")), temp};
    // Takes the owner's write bit as well, 0755 becoming 0555, since group and others had none.
    // Nobody but root can now create a file in the settings folder or its temp folder.
    for (const QString& folder : folders)
        QFile::setPermissions(folder, open & ~QFileDevice::WriteOwner);

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program at the locked settings folder. XDG_RUNTIME_DIR is removed as it belongs
    // to the user running the tests, and HOME moves along so that nothing falls back to that
    // user's home.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       shared.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("HOME"), shared.path());
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    cli.setProcessEnvironment(environment);
    // Root ignores permission bits, so as root the locked folders would prove nothing.
    if (::geteuid() == 0)
        cli.setChildProcessModifier([] {
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups. This runs in the child between fork and exec, where _exit ends it
            // without running the parent's exit handlers, and status 99 tells this failure from
            // the program's own codes.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
    cli.start(program.cli(), {QStringLiteral("--probe"), clip});
    ASSERT_TRUE(cli.waitForFinished(120000));
    const QByteArray out = cli.readAllStandardOutput();
    // Probing writes nothing: the file is described all the same.
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(out.startsWith((clip + QStringLiteral("\t00:00:01\t")).toUtf8()))
        << out.toStdString();
    // Gives the write permission back, without which QTemporaryDir could not delete what lies
    // inside these folders.
    for (const QString& folder : folders)
        QFile::setPermissions(folder, open);
}

// A full disk as FFmpeg 5.1 meets it: it ends with status 0, leaving an output without its
// index. The output folder is a small memory file system of a mount namespace of its own.
TEST_F(Cli, AFullDiskFailsTheFileSayingWhy) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip));
    const QString out = path(QStringLiteral("small disk"));
    QDir().mkpath(out);
    // The first argument after the script becomes $0, the mount point, and the rest become "$@",
    // the command to run once the 16 KB file system is in place. With && the command is not
    // started if mounting fails, so it can never write to the real disk by mistake.
    const QString mountThenRun =
        QStringLiteral("mount -t tmpfs -o size=16k quorvane-test \"$0\" && exec \"$@\"");
    // A rehearsal with the harmless command "true": the same namespace and mount are tried first,
    // so a machine that forbids them skips the test and does not report a failure of the program.
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"), mountThenRun,
                 out, QStringLiteral("true")});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "no mount namespace here: " << probe.readAllStandardError().toStdString();

    QProcess cli;
    // -U and -r give a user namespace in which the caller counts as root, which mounting needs,
    // and -m a mount namespace, so the mount is not visible outside and vanishes with the process.
    // For that reason the test judges by the messages and not by looking into the folder.
    cli.start(QStringLiteral("unshare"),
              {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"), mountThenRun,
               out, program.cli(), QStringLiteral("--destination"), QStringLiteral("Test Player"),
               QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"), out,
               clip});
    ASSERT_TRUE(cli.waitForFinished(240000));
    const QByteArray err = cli.readAllStandardError();
    EXPECT_EQ(cli.exitCode(), 1) << err.toStdString();
    // The reason stands indented under the file's status line. It must name the full disk even
    // though the encoder itself may have reported success.
    EXPECT_EQ(err,
              lines({"Converting clip.mp4 ... Failed.", "  No space left in the output folder.",
                     "0 of 1 file converted, 1 failed."}));
    EXPECT_TRUE(cli.readAllStandardOutput().isEmpty());
}

namespace {

// Lists hidden and special entries too, so staged files, which begin with a dot, cannot escape a
// check that nothing else is left. A folder that does not exist gives an empty list.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// One plain string in place of a list, so a failed comparison prints both sides legibly.
std::string joined(const QStringList& items) {
    return items.join(QStringLiteral(" | ")).toStdString();
}

// The lines of standard error between the first and the last, each file's status line with the
// reason line under it as one entry, sorted: files converted at once end in any order.
QStringList fileBlocks(const QByteArray& err, qsizetype skipFirst) {
    // skipFirst drops leading lines that belong to no conversion, and the -1 drops the closing
    // summary. Seven lines with skipFirst 1 leave 7 - 1 - 1 = 5: for example four status lines and
    // one reason, which become four blocks.
    QStringList lines = QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts);
    lines = lines.mid(skipFirst, lines.size() - skipFirst - 1);
    QStringList blocks;
    for (const QString& line : lines) {
        // Two leading spaces mark a reason; it joins the block before it, so that sorting cannot
        // part it from its file.
        if (line.startsWith(QStringLiteral("  ")) && !blocks.isEmpty())
            blocks.last() += u'\n' + line;
        else
            blocks.append(line);
    }
    blocks.sort();
    return blocks;
}

// Starts quorvane-cli converting files two at once into out with the stand-in's preset, and
// waits until two encoders have left their ids in encoders (as the convert script has them do);
// returns those ids.
QStringList startTwoAtOnce(QProcess& cli, const QString& program, const QStringList& files,
                           const QString& out, const QString& encoders) {
    cli.start(program, QStringList{QStringLiteral("--destination"), QStringLiteral("Test Player"),
                                   QStringLiteral("--preset"), QStringLiteral("Small"),
                                   QStringLiteral("--output"), out, QStringLiteral("--jobs"),
                                   QStringLiteral("2")} +
                           files);
    // An empty list here, or a short one when time runs out below, makes the callers' check for
    // two ids fail; they must make that check before they use the ids.
    if (!cli.waitForStarted())
        return {};
    const QDeadlineTimer patience(60000);
    // Each encoder adds an entry of its own named by its process id, so the number of entries is
    // the number of encoders that have got that far.
    while (entriesOf(encoders).size() < 2 && !patience.hasExpired() &&
           cli.state() == QProcess::Running)
        QThread::msleep(20);
    return entriesOf(encoders);
}

} // namespace

TEST_F(Cli, SeveralFilesAtOnceKeepTheirOwnLinesAndMakeOneBatch) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    QDir().mkpath(path(QStringLiteral("a")));
    QDir().mkpath(path(QStringLiteral("b")));
    const QString first = path(QStringLiteral("a/one.mp4"));
    const QString second = path(QStringLiteral("b/one.mp4")); // the same output name
    const QString two = path(QStringLiteral("two.mp4"));
    const QString mute = path(QStringLiteral("mute.mp4")); // no sound for the sound preset
    ASSERT_TRUE(clips::makeClip(first, 2.0));
    ASSERT_TRUE(QFile::copy(first, second));
    ASSERT_TRUE(clips::makeClip(two, 1.0, QStringLiteral("176x144")));
    ASSERT_TRUE(clips::makeClip(mute, 1.0, QStringLiteral("160x120"), false));
    const QString missing = path(QStringLiteral("missing.avi"));
    const QString out = path(QStringLiteral("out"));

    // Five files at three jobs cover the outcomes in one run: two with the same name, one plain,
    // one that the sound preset cannot convert, and one that does not exist.
    const auto r = program.run({QStringLiteral("--destination"), QStringLiteral("Test Audio"),
                                QStringLiteral("--preset"), QStringLiteral("Voice"),
                                QStringLiteral("--output"), out, QStringLiteral("--jobs"),
                                QStringLiteral("3"), first, second, two, mute, missing});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    // The rejection must come before any status line, although several files are converting at
    // once by then.
    EXPECT_TRUE(r.err.startsWith(
        ("Failed to load video file: " + missing + ". Can't access file.\nConverting ").toUtf8()))
        << r.err.toStdString();
    // 3 converted + 1 failed + 1 rejected accounts for all 5 files given.
    EXPECT_TRUE(r.err.endsWith("\n3 of 5 files converted, 1 failed, 1 rejected.\n"))
        << r.err.toStdString();
    // Skipping one line leaves out the rejection checked above. The two one.mp4 lines are equal,
    // so the sorted blocks must hold that text twice.
    EXPECT_EQ(joined(fileBlocks(r.err, 1)),
              joined({QStringLiteral("Converting mute.mp4 ... Failed.\n  The encoder ended "
                                     "with exit status 1."),
                      QStringLiteral("Converting one.mp4 ... Done."),
                      QStringLiteral("Converting one.mp4 ... Done."),
                      QStringLiteral("Converting two.mp4 ... Done.")}));

    // Both files of one name landed, and nothing staged or half-written is left.
    EXPECT_EQ(joined(entriesOf(out)), "log.txt | one(new).m4a | one.m4a | two.m4a");
    for (const char* name : {"one.m4a", "one(new).m4a", "two.m4a"}) {
        const media::Inspection output = media::inspect(out + u'/' + QLatin1String(name));
        EXPECT_TRUE(output.readable) << name << output.errors.toStdString();
        EXPECT_NE(output.first("audio"), nullptr) << name;
    }
    // One batch, counted once.
    EXPECT_EQ(runCount(), QStringLiteral("1"));
    // Each file's encoder options are one whole record of the shared log.
    QFile log(out + QStringLiteral("/log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> records = log.readAll().split('\n');
    for (const QString& input : {first, second, two, mute}) {
        // The full path is part of the text, so the two inputs called one.mp4 can be told apart in
        // the log.
        const QByteArray options = ("  -i \"" + input + "\" -acodec aac ").toUtf8();
        qsizetype whole = 0;
        for (const QByteArray& record : records)
            whole +=
                record.startsWith('(') && record.contains(options) && record.endsWith(".m4a\"");
        // A record counts when it starts with a bracket, holds this input's options and ends with
        // the quoted output name. Records written into each other by files converting at once
        // would fail one of these and give 0; a record written twice would give 2.
        EXPECT_EQ(whole, 1) << input.toStdString();
    }
}

TEST_F(Cli, FilesConvertedAtOnceNeverOverwriteAnotherFileOfTheBatch) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString song = path(QStringLiteral("in/song.mp4"));
    const QString other = path(QStringLiteral("in/other.mp4"));
    QDir().mkpath(path(QStringLiteral("in")));
    QDir().mkpath(path(QStringLiteral("out")));
    ASSERT_TRUE(clips::makeClip(song));
    ASSERT_TRUE(clips::makeClip(other, 2.0));
    // song.mp4's output name is another name of other.mp4.
    const QString taken = path(QStringLiteral("out/song.m4a"));
    // A hard link, so the name in the output folder and the input are the same file on disk.
    // Overwriting song.m4a, as --overwrite would normally allow, would destroy an input the batch
    // still needs.
    ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(taken).constData()),
              0);

    const auto r = program.run({QStringLiteral("--destination"), QStringLiteral("Test Audio"),
                                QStringLiteral("--preset"), QStringLiteral("Voice"),
                                QStringLiteral("--output"), path(QStringLiteral("out")),
                                QStringLiteral("--overwrite"), QStringLiteral("--jobs"),
                                QStringLiteral("2"), song, other});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("\nAll files converted.\n")) << r.err.toStdString();
    // song.mp4 had to move aside to song(new).m4a in spite of --overwrite, while other.mp4 got its
    // plain name.
    EXPECT_EQ(joined(entriesOf(path(QStringLiteral("out")))),
              "log.txt | other.m4a | song(new).m4a | song.m4a");
    struct stat kept {};
    struct stat input {};
    ASSERT_EQ(::stat(QFile::encodeName(taken).constData(), &kept), 0);
    ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &input), 0);
    // The same inode number shows that the name still leads to the input and was not replaced by a
    // new file.
    EXPECT_EQ(kept.st_ino, input.st_ino);
}

TEST_F(Cli, CtrlCOrTerminationAbortsEveryFileConvertingAtOnce) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(
        {QStringLiteral("out"), QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n  Stream "
                                               "#0:0: Video: h264, yuv420p, 160x120\\n")});
    QStringList files;
    // One file more than the two jobs, so that one is still waiting when the signal arrives and
    // must be counted as skipped.
    for (const char* name : {"a.avi", "b.avi", "c.avi"}) {
        files.append(path(QLatin1String(name)));
        QFile(files.last()).open(QIODevice::WriteOnly);
    }
    const QString out = path(QStringLiteral("out"));

    for (const int signal : {SIGINT, SIGTERM}) {
        // Each encoder leaves its id in the folder, writes into its output and waits.
        const QString encoders = path(QStringLiteral("encoders %1").arg(signal));
        QDir().mkpath(encoders);
        // The output is written before the id, so by the time two ids are seen both staged files
        // exist and the check for leftovers has something to find.
        fakeEncoder::setConvertScript({QStringLiteral("touch-output"), QStringLiteral("mark-in"),
                                       encoders, QStringLiteral("sleep"), QStringLiteral("60000")});
        QProcess cli;
        const QStringList running = startTwoAtOnce(cli, program.cli(), files, out, encoders);
        ASSERT_EQ(running.size(), 2) << cli.readAllStandardError().toStdString();

        ::kill(static_cast<pid_t>(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(cli.exitCode(), 128 + signal) << signal;
        const QByteArray err = cli.readAllStandardError();
        EXPECT_TRUE(err.endsWith(lines({"The convert process aborted by user.",
                                        "0 of 3 files converted, 2 aborted, 1 skipped."})))
            << signal << err.toStdString();
        // With skipFirst 0 just the summary is dropped, so the abort message stays as a block and
        // sorts after the "Converting" lines. There is no line for c.avi, which never began.
        EXPECT_EQ(joined(fileBlocks(err, 0)), "Converting a.avi ... Aborted. | Converting b.avi "
                                              "... Aborted. | The convert process aborted by user.")
            << signal;
        // No staged or half-written output, and no encoder, is left.
        EXPECT_EQ(joined(entriesOf(out)), "log.txt") << signal;
        for (const QString& encoder : running)
            EXPECT_TRUE(processEnded(encoder.toLongLong())) << signal;
    }
}

TEST_F(Cli, KilledOutrightWhileConvertingSeveralAtOnceItTakesEveryEncoderWithIt) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(
        {QStringLiteral("out"), QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n")});
    const QString encoders = path(QStringLiteral("encoders"));
    QDir().mkpath(encoders);
    // The encoders would sleep far beyond the test's patience, so both being gone afterwards must
    // come from the death of their parent.
    fakeEncoder::setConvertScript(
        {QStringLiteral("mark-in"), encoders, QStringLiteral("sleep"), QStringLiteral("600000")});
    QStringList files;
    for (const char* name : {"a.avi", "b.avi"}) {
        files.append(path(QLatin1String(name)));
        QFile(files.last()).open(QIODevice::WriteOnly);
    }
    QProcess cli;
    const QStringList running =
        startTwoAtOnce(cli, program.cli(), files, path(QStringLiteral("out")), encoders);
    ASSERT_EQ(running.size(), 2) << cli.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(cli.processId()), SIGKILL);
    ASSERT_TRUE(cli.waitForFinished(60000));
    for (const QString& encoder : running)
        EXPECT_TRUE(processEnded(encoder.toLongLong())) << encoder.toStdString();
}

namespace {

// The ppid field of /proc/<pid>/stat.
qint64 parentOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The second field is the program's name in brackets and may itself hold spaces or brackets,
    // so counting starts after the last closing one. "42 (a b) S 7 9" leaves "S 7 9", whose field
    // 1 is the parent, 7. A process that is already gone gives 0.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

// Outputs are staged under names that begin with a dot until they are complete, so these entries
// are the conversions still in progress or left behind.
QStringList hiddenEntriesOf(const QString& folder) {
    return entriesOf(folder).filter(QRegularExpression(QStringLiteral("^\\.")));
}

// Loads and saves the whole document so that the other settings keep their values. Setting 4 makes
// the next batch the fifth, the one at which the program clears its log.
void setRunCount(int count) {
    IniDocument doc = IniDocument::load(configFile());
    doc.setValue(QStringLiteral("GUI"), QStringLiteral("RunCount"), QString::number(count));
    doc.save(configFile());
}

// The probe answer for tests in which the files' content does not matter: it lets empty .avi files
// pass as ten-second videos, so the program goes on to the encoder.
const QStringList kTenSeconds{QStringLiteral("out"),
                              QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n  Stream "
                                             "#0:0: Video: h264, yuv420p, 160x120\\n")};

} // namespace

// One copy hangs in a conversion while a second one does a complete batch in the same output
// folder. The second clears the log when its turn comes and may look for leftovers, but what
// belongs to the living first copy must stay.
TEST_F(Cli, AnotherCopysBatchNeverRemovesAStagedFileOrTheLogOfARunningCopy) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(kTenSeconds);
    const QString encoders = path(QStringLiteral("encoders"));
    QDir().mkpath(encoders);
    // Only a.avi's encoder stays, its staged output written.
    fakeEncoder::setConvertScript({QStringLiteral("touch-output"), QStringLiteral("if-input"),
                                   QStringLiteral("a.avi"), QStringLiteral("mark-in"), encoders,
                                   QStringLiteral("sleep"), QStringLiteral("600000")});
    const QString out = path(QStringLiteral("out"));
    // The "--" ends the options, so the name after it is always taken as a file.
    const auto arguments = [&out](const QString& file) {
        return QStringList{QStringLiteral("--destination"),
                           QStringLiteral("Test Player"),
                           QStringLiteral("--preset"),
                           QStringLiteral("Small"),
                           QStringLiteral("--output"),
                           out,
                           QStringLiteral("--"),
                           file};
    };
    for (const char* name : {"a.avi", "b.avi"})
        QFile(path(QLatin1String(name))).open(QIODevice::WriteOnly);

    QProcess first;
    first.start(program.cli(), arguments(path(QStringLiteral("a.avi"))));
    ASSERT_TRUE(first.waitForStarted());
    const QDeadlineTimer patience(60000);
    while (entriesOf(encoders).isEmpty() && !patience.hasExpired() &&
           first.state() == QProcess::Running)
        QThread::msleep(20);
    // The script writes the output before the id, so once an id is there the staged file must be
    // too. Its name is kept to be compared after each later batch.
    const QStringList staged = hiddenEntriesOf(out);
    ASSERT_EQ(staged.size(), 1) << first.readAllStandardError().toStdString();
    // Recorded as the first copy's own, with its transcript.
    EXPECT_EQ(QDir(TestHome::home() + QStringLiteral("/.local/state/Quorvane/leftovers"))
                  .entryList({QStringLiteral("*.record")}, QDir::Files)
                  .size(),
              2);
    // The first copy's log, its first record in it, held open.
    const QString logFile = out + QStringLiteral("/log.txt");
    // The file's identity and not only its name: a log deleted and created again under the same
    // name would otherwise look untouched.
    const std::optional<FileIdentity> log = identityOf(logFile);
    ASSERT_TRUE(log.has_value());

    // Tried once with a harmless command, since making a pid namespace needs rights the test may
    // not have.
    const bool namespaces = QProcess::execute(QStringLiteral("unshare"),
                                              {QStringLiteral("--pid"), QStringLiteral("--fork"),
                                               QStringLiteral("true")}) == 0;
    // In a pid namespace of its own the second copy cannot see the first one's process, so looking
    // up the recorded process id there says nothing about whether the first still runs. Its files
    // must survive all the same.
    const struct {
        const char* what;
        QStringList before; // the second copy's command starts so
    } copies[] = {
        {"beside it", {}},
        {"in a pid namespace of its own",
         {QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
          QStringLiteral("--")}},
    };
    // The first round starts at 4, so its batch is number 5; adding 5 gives 9 and so batch 10 in
    // the next round, again one that clears the log.
    int batch = 4;
    for (const auto& c : copies) {
        if (!c.before.isEmpty() && !namespaces) {
            // A printed note and continue, because GTEST_SKIP would leave the whole test and with
            // it the check of how the first copy ends.
            std::cout << "[  SKIPPED ] " << c.what
                      << ": this machine refuses a new pid namespace\n";
            continue;
        }
        setRunCount(batch); // the second copy's batch is a fifth one: it clears the log
        batch += 5;
        QStringList command =
            c.before + QStringList{program.cli()} + arguments(path(QStringLiteral("b.avi")));
        QProcess second;
        // start takes the list by reference, so it sees the arguments without the program name in
        // whichever order the two arguments are evaluated.
        second.start(command.takeFirst(), command);
        ASSERT_TRUE(second.waitForFinished(60000)) << c.what;
        EXPECT_EQ(second.exitCode(), 0) << c.what << second.readAllStandardError().toStdString();
        EXPECT_EQ(hiddenEntriesOf(out), staged) << c.what;
        EXPECT_EQ(identityOf(logFile), log) << c.what;
        QFile kept(logFile);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_TRUE(kept.readAll().contains("a.avi")) << c.what;
        // Frees the output name, so the next round starts from the same folder content.
        QFile::remove(out + QStringLiteral("/b.mp4"));
    }
    ::kill(static_cast<pid_t>(first.processId()), SIGINT);
    ASSERT_TRUE(first.waitForFinished(60000));
    // The first copy was the rightful owner of the staged file, and ending it by a signal must
    // remove it.
    EXPECT_TRUE(hiddenEntriesOf(out).isEmpty());
}

TEST_F(Cli, AnEncoderKilledOutrightFailsItsFileAndLeavesNoStagedFile) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(kTenSeconds);
    const QString encoders = path(QStringLiteral("encoders"));
    QDir().mkpath(encoders);
    fakeEncoder::setConvertScript({QStringLiteral("touch-output"), QStringLiteral("mark-in"),
                                   encoders, QStringLiteral("sleep"), QStringLiteral("600000")});
    QStringList files;
    for (const char* name : {"a.avi", "b.avi"}) {
        files.append(path(QLatin1String(name)));
        QFile(files.last()).open(QIODevice::WriteOnly);
    }
    const QString out = path(QStringLiteral("out"));
    QProcess cli;
    const QStringList running = startTwoAtOnce(cli, program.cli(), files, out, encoders);
    ASSERT_EQ(running.size(), 2) << cli.readAllStandardError().toStdString();
    // One staged output for each of the two running encoders. The later checks count down from
    // here, to one after the kill and to none after the program's end.
    ASSERT_EQ(hiddenEntriesOf(out).size(), 2);
    // Both encoders are children of the one quorvane-cli.
    for (const QString& encoder : running)
        EXPECT_EQ(parentOf(encoder.toLongLong()), cli.processId());
    ::kill(static_cast<pid_t>(running.first().toLongLong()), SIGKILL);
    // The batch goes on with the other file; the killed encoder's staged file is gone by then.
    const QDeadlineTimer patience(30000);
    while (hiddenEntriesOf(out).size() > 1 && !patience.hasExpired())
        QThread::msleep(20);
    // The remaining staged file belongs to the encoder still asleep: clearing up after the dead
    // one must not touch its neighbour.
    EXPECT_EQ(hiddenEntriesOf(out).size(), 1);
    ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(60000));
    const QByteArray err = cli.readAllStandardError();
    EXPECT_TRUE(err.contains("The encoder was ended by signal 9 (Killed).")) << err.toStdString();
    EXPECT_EQ(joined(entriesOf(out)), "log.txt");
}

TEST_F(Cli, AUsersLogTxtIsLeftAsItIsAndToldOnce) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(kTenSeconds);
    fakeEncoder::setConvertScript({QStringLiteral("touch-output")});
    QStringList files;
    for (const char* name : {"a.avi", "b.avi"}) {
        files.append(path(QLatin1String(name)));
        QFile(files.last()).open(QIODevice::WriteOnly);
    }
    const QString out = path(QStringLiteral("out"));
    QDir().mkpath(out);
    // Ordinary text with nothing of the program's log records in it, which is how the file can be
    // known as the user's own.
    const QByteArray notes("my notes\nbackup of Tuesday\n");
    QFile log(out + QStringLiteral("/log.txt"));
    for (const char* jobs : {"1", "2"}) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(notes);
        log.close();
        // This batch is the fifth, the one that would empty the program's own log, so the user's
        // notes are put to the hardest case.
        setRunCount(4);
        const auto r =
            program.run(QStringList{QStringLiteral("--destination"), QStringLiteral("Test Player"),
                                    QStringLiteral("--preset"), QStringLiteral("Small"),
                                    QStringLiteral("--output"), out, QStringLiteral("--jobs"),
                                    QLatin1String(jobs), QStringLiteral("--")} +
                        files);
        EXPECT_EQ(r.exitCode, 0) << jobs << r.err.toStdString();
        // Told once for two files, also at two jobs, where the files are converted side by side
        // and could each bring the message.
        EXPECT_EQ(r.err.count("No conversion log is kept in this batch"), 1)
            << jobs << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith("All files converted.\n")) << jobs << r.err.toStdString();
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), notes) << jobs;
        log.close();
    }
}

TEST_F(Cli, TwoInputsOfOneNameNeverLoseAnOutputInAnyJobsMode) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    QDir().mkpath(path(QStringLiteral("a")));
    QDir().mkpath(path(QStringLiteral("b")));
    const QString shorter = path(QStringLiteral("a/song.mp4"));
    const QString longer = path(QStringLiteral("b/song.mp4"));
    // Lengths of 1 and 3 seconds give outputs of clearly different size, by which the test can
    // tell whose sound ended up under which name.
    ASSERT_TRUE(clips::makeAudio(shorter, 1.0));
    ASSERT_TRUE(clips::makeAudio(longer, 3.0));
    const QString out = path(QStringLiteral("out"));
    for (const char* jobs : {"1", "2"}) {
        QDir(out).removeRecursively();
        // --overwrite permits replacing files that were there before, but not an output made by
        // this same batch. Without that rule the second song.m4a would replace the first, and at
        // two jobs chance would decide which one stayed.
        const auto r = program.run({QStringLiteral("--destination"), QStringLiteral("Test Audio"),
                                    QStringLiteral("--preset"), QStringLiteral("Voice"),
                                    QStringLiteral("--output"), out, QStringLiteral("--overwrite"),
                                    QStringLiteral("--jobs"), QLatin1String(jobs),
                                    QStringLiteral("--"), shorter, longer});
        EXPECT_EQ(r.exitCode, 0) << jobs << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith("\nAll files converted.\n")) << jobs << r.err.toStdString();
        EXPECT_EQ(joined(entriesOf(out)), "log.txt | song(new).m4a | song.m4a") << jobs;
        // The first file's output under the first name, the second's beside it.
        EXPECT_LT(QFileInfo(out + QStringLiteral("/song.m4a")).size(),
                  QFileInfo(out + QStringLiteral("/song(new).m4a")).size())
            << jobs;
    }
}

TEST_F(Cli, ALineBreakInANameNeverSplitsALineOfTheLog) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString out = path(QStringLiteral("out"));
    const struct {
        QString stem;
        QString quoted; // as FFmpeg's lines quote it in the log
    } cases[] = {
        {QStringLiteral("a\nb"), QStringLiteral("a\\nb")},
        // FFmpeg writes "?" for most control characters itself, but not for a line break.
        {QStringLiteral("a\nb\x1b[1m"), QStringLiteral("a\\nb?[1m")},
    };
    for (const auto& c : cases) {
        const QString input = path(c.stem + QStringLiteral(".mp4"));
        ASSERT_TRUE(clips::makeAudio(input, 1.0));
        // Ends with the apostrophe that closes the quoted name in FFmpeg's message, so the name
        // must be complete up to its end.
        const QByteArray quotedInput =
            (dir.path() + u'/' + c.quoted + QStringLiteral(".mp4'")).toUtf8();
        // The staged name is a dot, the output name, a tilde, digits, a dash, eight characters and
        // the extension once more, for example ".x.m4a~123-AbCdEfGh.m4a". The fixed part is
        // escaped because brackets, dots and backslashes in it mean something else to a regular
        // expression.
        const QRegularExpression quotedStaged(
            QRegularExpression::escape(out + QStringLiteral("/.") + c.quoted +
                                       QStringLiteral(".m4a~")) +
            QStringLiteral("\\d+-[^/']{8}\\.m4a'"));
        for (const char* jobs : {"1", "2"}) {
            QDir(out).removeRecursively();
            const auto r = program.run(
                {QStringLiteral("--destination"), QStringLiteral("Test Audio"),
                 QStringLiteral("--preset"), QStringLiteral("Voice"), QStringLiteral("--output"),
                 out, QStringLiteral("--jobs"), QLatin1String(jobs), QStringLiteral("--"), input});
            EXPECT_EQ(r.exitCode, 0) << jobs << r.err.toStdString();
            // Just the text in the log is altered; the file on disk keeps its real name, line
            // break included.
            EXPECT_TRUE(QFileInfo::exists(out + u'/' + c.stem + QStringLiteral(".m4a"))) << jobs;
            QFile log(out + QStringLiteral("/log.txt"));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            const QByteArray records = log.readAll();
            // FFmpeg's own lines quote both files: each name stays on its line.
            EXPECT_FALSE(records.contains("a\nb")) << jobs << records.toStdString();
            EXPECT_TRUE(records.contains(quotedInput)) << jobs << records.toStdString();
            EXPECT_TRUE(QString::fromUtf8(records).contains(quotedStaged))
                << jobs << records.toStdString();
        }
        QFile::remove(input);
    }
}

TEST_F(Cli, TheSameFileGivenTwiceGetsTheSameNamesInEveryJobsMode) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString song = path(QStringLiteral("song.mp4"));
    ASSERT_TRUE(clips::makeAudio(song, 1.0));
    const QString out = path(QStringLiteral("out"));
    for (const char* jobs : {"1", "2"}) {
        // Four runs in all, one or two jobs with and without --overwrite, must give the same
        // listing. The flag must not let the second copy of the input replace the first one's
        // output, and the order in which the jobs finish must not affect the names.
        for (const bool overwrite : {false, true}) {
            QDir(out).removeRecursively();
            QStringList arguments{QStringLiteral("--destination"), QStringLiteral("Test Audio"),
                                  QStringLiteral("--preset"),      QStringLiteral("Voice"),
                                  QStringLiteral("--output"),      out,
                                  QStringLiteral("--jobs"),        QLatin1String(jobs)};
            if (overwrite)
                arguments.append(QStringLiteral("--overwrite"));
            const auto r = program.run(arguments + QStringList{QStringLiteral("--"), song, song});
            EXPECT_EQ(r.exitCode, 0) << jobs << overwrite << r.err.toStdString();
            EXPECT_TRUE(r.err.endsWith("\nAll files converted.\n"))
                << jobs << overwrite << r.err.toStdString();
            EXPECT_EQ(joined(entriesOf(out)), "log.txt | song(new).m4a | song.m4a")
                << jobs << overwrite;
        }
    }
}

TEST_F(Cli, WhyNoLogIsKeptNamesTheFolderWithoutItsControlCharacters) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(kTenSeconds);
    fakeEncoder::setConvertScript({QStringLiteral("touch-output")});
    const QString clip = path(QStringLiteral("a.avi"));
    QFile(clip).open(QIODevice::WriteOnly);
    // A title for the terminal, and a line break.
    const QString out = path(QStringLiteral("out\x1b]0;owned\x07\nnext"));
    QDir().mkpath(out);
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("elsewhere.txt")), out + QStringLiteral("/log.txt")));
    // Both ways of converting are tried because each must pass the folder's name on without its
    // control characters.
    for (const char* jobs : {"1", "2"}) {
        const auto r = program.run({QStringLiteral("--destination"), QStringLiteral("Test Player"),
                                    QStringLiteral("--preset"), QStringLiteral("Small"),
                                    QStringLiteral("--output"), out, QStringLiteral("--jobs"),
                                    QLatin1String(jobs), QStringLiteral("--"), clip, clip});
        // Doing without a log is no failure: the files are converted and the status stays 0.
        EXPECT_EQ(r.exitCode, 0) << jobs << r.err.toStdString();
        EXPECT_FALSE(r.err.contains('\x1b')) << jobs << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("\nnext")) << jobs << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("out\\x1b]0;owned\\x07\\nnext/log.txt is a symbolic link"))
            << jobs << r.err.toStdString();
        // The link's target did not exist before, so its absence shows that nothing was written
        // through the link.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("elsewhere.txt")))) << jobs;
    }
}

TEST_F(Cli, AFailureQuotingTheOutputNamesItAsTheUserKnowsIt) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(kTenSeconds);
    fakeEncoder::setConvertScript({QStringLiteral("output-error"),
                                   QStringLiteral("Permission denied"), QStringLiteral("exit"),
                                   QStringLiteral("1")});
    const QString out = path(QStringLiteral("out"));
    // Plain, with a line break, and with a character that moves a terminal's cursor.
    for (const QString& stem :
         {QStringLiteral("plain"), QStringLiteral("a\nb"), QStringLiteral("a\nb\x1b[1m")}) {
        const QString clip = path(stem + QStringLiteral(".avi"));
        QFile(clip).open(QIODevice::WriteOnly);
        const auto r = program.run({QStringLiteral("--destination"), QStringLiteral("Test Player"),
                                    QStringLiteral("--preset"), QStringLiteral("Small"),
                                    QStringLiteral("--output"), out, QStringLiteral("--"), clip});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        // The expected name goes through the same function that makes names fit to print, so
        // control characters are compared in their escaped form.
        const QString shownOut = VisibleText::shown(out + u'/' + stem);
        // The reason must stand on its own indented line, starting with the output's final path.
        // The extension is left open as \w+, since the check is about the name in front of it.
        const QRegularExpression reason(QStringLiteral("\n  ") +
                                        QRegularExpression::escape(shownOut) +
                                        QStringLiteral("\\.\\w+: Permission denied\n"));
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(reason)) << r.err.toStdString();
        // Staged names contain a tilde, so none in the message means that no part of the staged
        // name got through.
        EXPECT_FALSE(r.err.contains('~')) << r.err.toStdString();
    }
}
