// Runs the built encode adapter against the real FFmpeg on clips generated here.
#include "DialectParser.h"
#include "EncoderMessages.h"
#include "FfmpegLaunch.h"
#include "ShellWords.h"
#include "Translation.h"
#include "support/Clips.h"
#include "support/MediaCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using media::ProgramRun;
using media::Stream;

namespace {

// Arguments are passed as a list, so a path with blanks stays one argument. The working folder
// matters only to tests that use relative names.
ProgramRun runEncode(const QStringList& arguments, const QString& workingFolder = QString()) {
    return media::runProgram(media::encodeProgram(), arguments, workingFolder);
}

// Splits at blanks, so "-s 320x240" gives two words. A value that holds a blank cannot be written
// this way, which is why the tests add their paths separately.
QStringList words(const char* text) {
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// GoogleTest builds a new fixture object for each test, so each starts with its own empty
// temporary folder, which QTemporaryDir removes when the object is destroyed. Outputs of one test
// cannot be mistaken for those of another.
class EncodeRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the bodies may rely on
        // both the folder and the clip.
        ASSERT_TRUE(m_dir.isValid());
        m_clip = clips::sharedClip();
        ASSERT_FALSE(m_clip.isEmpty()) << "FFmpeg could not make the test clip";
    }
    // Only builds a name inside the temporary folder; nothing is created, so it also serves for
    // files that must be absent.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_clip;
};

} // namespace

TEST_F(EncodeRun, ProbeLeavesFfmpegsDescriptionWhole) {
    const ProgramRun run = runEncode({QStringLiteral("-i"), m_clip});
    ASSERT_TRUE(run.finished);
    const QByteArray& out = run.output;
    EXPECT_TRUE(out.contains("ffmpeg version")) << "the banner must stay";
    EXPECT_TRUE(out.contains("Duration: 00:00:01.")) << out.constData();
    EXPECT_TRUE(out.contains("Video: h264")) << out.constData();
    EXPECT_TRUE(out.contains(", 160x120")) << out.constData();
    // FFmpeg ends by itself, saying it was given no output, with its own status.
    EXPECT_TRUE(out.contains("At least one output file must be specified"));
    // The adapter's own refusals end with 2, so a 1 shows that the status came from FFmpeg.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(out.contains("encode:")) << "a probe gets no notes of its own";
}

TEST_F(EncodeRun, ProbeReportsUnreadableInputInFfmpegsWords) {
    const QString text = path(QStringLiteral("notes.avi"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no video at all\n");
    // Closing writes the buffered text out before another process opens the file.
    file.close();
    // One input exists but is no media file, the other does not exist. The phrase tells the two
    // failures apart; of the status only that it is not zero is asked.
    const struct {
        QString input;
        const char* phrase;
    } cases[] = {{text, "Invalid data found when processing input"},
                 {path(QStringLiteral("missing.avi")), "No such file or directory"}};
    for (const auto& c : cases) {
        const ProgramRun run = runEncode({QStringLiteral("-i"), c.input});
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(run.output.contains(c.phrase)) << run.output.constData();
        EXPECT_NE(run.exitCode, 0);
    }
}

TEST_F(EncodeRun, ConversionsGiveReadableFilesOfTheAskedKind) {
    // The codec columns hold the names that the inspection reports for the finished streams, which
    // often differ from the words in the options: libfaac must give aac, xvid must give mpeg4, and
    // flv must give flv1. In the last row -an has to win over the audio options around it.
    const struct {
        const char* options;
        const char* output;
        const char* videoCodec; // nullptr: no video stream
        const char* audioCodec; // nullptr: no audio stream
        // Two rules meet here. For the MP4 asked at 320x240, the 160x120 clip keeps its width of
        // 160. The AVI frame is delivered as asked, 175x143, except that the codec needs even
        // sides, which gives 174. The 128x96 frame is smaller than the clip, so the picture
        // shrinks to 128.
        int width; // of the 160x120 clip, which a phone's or a browser's frame never enlarges
    } cases[] = {
        {"-vcodec libx264 -s 320x240 -aspect 16:9 -sameq -r 25 -acodec libfaac -ab 128000 -ac 2 "
         "-ar 44100",
         "same quality.mp4", "h264", "aac", 160},
        {"-vcodec xvid -s 175x143 -b 800000 -r 29.97 -acodec mp3 -ab 128000 -ac 2 -ar 44100",
         "odd size.avi", "mpeg4", "mp3", 174},
        {"-vcodec vp8 -s 176x144 -sameq -r 15 -acodec vorbis -ab 10200 -ac 2 -ar 44100", "web.webm",
         "vp8", "vorbis", 160},
        {"-vcodec wmv2 -s 128x96 -b 200000 -r 10 -acodec wmav2 -ab 10200 -ac 6 -ar 8000",
         "windows.wmv", "wmv2", "wmav2", 128},
        {"-vcodec flv -s 320x240 -b 400000 -r 25 -acodec libmp3lame -ab 64000 -ac 2 -ar 48000",
         "flash.flv", "flv1", "mp3", 160},
        {"-vcodec libtheora -s 320x200 -sameq -r 23.976 -acodec libvorbis -ab 320000 -ac 1 "
         "-ar 22050",
         "free.ogv", "theora", "vorbis", 160},
        {"-acodec libmp3lame -ab 128000 -ac 2 -ar 44100", "audio only.mp3", nullptr, "mp3", 0},
        {"-vcodec mpeg4 -s 160x120 -b 200000 -r 25 -acodec libfaac -an -ab 128000 -ac 2 "
         "-ar 44100",
         "no audio.mp4", "mpeg4", nullptr, 160},
    };
    for (const auto& c : cases) {
        const QString out = path(QString::fromUtf8(c.output));
        // The paths are joined on as whole elements because several output names contain a blank,
        // which words() would cut.
        const ProgramRun run = runEncode(QStringList{QStringLiteral("-i"), m_clip} +
                                         words(c.options) + QStringList{QStringLiteral("-y"), out});
        ASSERT_TRUE(run.finished) << c.output;
        EXPECT_EQ(run.exitCode, 0) << c.output << "\n" << run.output.constData();
        const media::Inspection result = media::inspect(out);
        EXPECT_TRUE(result.readable) << c.output << "\n" << result.errors.constData();
        // A null stream is a valid answer here: the rows with a null codec expect exactly that.
        // The other rows assert a stream before they read its fields.
        const Stream* video = result.first("video");
        const Stream* audio = result.first("audio");
        if (c.videoCodec) {
            ASSERT_NE(video, nullptr) << c.output;
            EXPECT_EQ(video->codec, QLatin1String(c.videoCodec)) << c.output;
            EXPECT_EQ(video->width, c.width) << c.output;
        } else {
            EXPECT_EQ(video, nullptr) << c.output;
        }
        if (c.audioCodec) {
            ASSERT_NE(audio, nullptr) << c.output;
            EXPECT_EQ(audio->codec, QLatin1String(c.audioCodec)) << c.output;
        } else {
            EXPECT_EQ(audio, nullptr) << c.output;
        }
    }
}

TEST_F(EncodeRun, StatusLinesCarryFrameAndTime) {
    const QString out = path(QStringLiteral("status.mp4"));
    const ProgramRun run = runEncode(
        QStringList{QStringLiteral("-i"), m_clip} +
        words("-vcodec libx264 -s 160x120 -b 200000 -r 25 -acodec aac -ab 64000 -ac 1 -ar 44100") +
        QStringList{QStringLiteral("-y"), out});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    // What the progress tracker reads: "frame=" ... "time=" ... ended by a carriage return.
    const QList<QByteArray> pieces = run.output.split('\r');
    bool found = false;
    // Both marks must stand in the same piece. Finding them in different pieces would not show
    // that one status line carries both.
    for (const QByteArray& piece : pieces)
        found = found || (piece.contains("frame=") && piece.contains("time="));
    EXPECT_TRUE(found) << run.output.constData();
}

// Two conversions of the same clip differ only in -vol 0. The one without it proves that the clip
// is audible, so the silence of the other must come from the volume option and not from a mute
// source.
TEST_F(EncodeRun, VolumeReachesTheSound) {
    const QString silent = path(QStringLiteral("silent.m4a"));
    const QString plain = path(QStringLiteral("plain.m4a"));
    const QString base = QStringLiteral("-acodec aac -ab 128000 -ac 1 -ar 44100");
    // Fatal, because without a finished file there would be nothing to measure below.
    ASSERT_EQ(runEncode(QStringList{QStringLiteral("-i"), m_clip} +
                        words("-acodec aac -vol 0 -ab 128000 -ac 1 -ar 44100") +
                        QStringList{QStringLiteral("-y"), silent})
                  .exitCode,
              0);
    ASSERT_EQ(runEncode(QStringList{QStringLiteral("-i"), m_clip} + base.split(u' ') +
                        QStringList{QStringLiteral("-y"), plain})
                  .exitCode,
              0);
    // The gap of 40 dB between the two limits leaves room for what the lossy codec adds or takes
    // away.
    EXPECT_LT(media::maxVolumeDb(silent), -60.0);
    EXPECT_GT(media::maxVolumeDb(plain), -20.0);
}

TEST_F(EncodeRun, PathsWithBlanksAndLeadingDashesAreFiles) {
    // Relative names, so that the arguments themselves begin with a dash.
    const QString folder = path(QStringLiteral("with  blanks"));
    // The folder must exist before the copy, since QFile::copy does not create missing folders.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(m_clip, folder + QStringLiteral("/-an input clip.mp4")));
    // FFmpeg takes an output argument that begins with a dash for an option, so the adapter has to
    // hand such a name over in a form that cannot be read that way. The folder passed last is what
    // the relative names refer to.
    const ProgramRun run =
        runEncode(QStringList{QStringLiteral("-i"), QStringLiteral("-an input clip.mp4")} +
                      words("-vcodec mpeg4 -s 160x120 -b 200000 -r 25 -acodec aac -ab 64000 -ac 1 "
                            "-ar 44100") +
                      QStringList{QStringLiteral("-y"), QStringLiteral("-vol out file.mkv")},
                  folder);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    const QString out = folder + QStringLiteral("/-vol out file.mkv");
    const media::Inspection result = media::inspect(out);
    EXPECT_TRUE(result.readable) << result.errors.constData();
    // Had the -an at the start of the input name been obeyed as an option, the output would have
    // no sound.
    EXPECT_NE(result.first("audio"), nullptr);
}

TEST_F(EncodeRun, ExitStatusIsFfmpegsOrARefusal) {
    const QString in = path(QStringLiteral("input.mp4"));
    // Works on a copy, so that if the input were overwritten after all, the clip used by the other
    // tests would stay intact.
    ASSERT_TRUE(QFile::copy(m_clip, in));
    // Keeps the bytes from before the runs. A failed read gives an empty array, which then differs
    // from the file read at the end and fails the test instead of hiding the problem.
    const QByteArray before = [&] {
        QFile f(in);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const struct {
        const char* why;
        QStringList arguments;
        // A 1 is FFmpeg's own failure, passed on with its words; a 2 is a refusal by the adapter,
        // whose message starts with "encode:". The last two rows name the same file, once
        // literally and once through "/./", so comparing the two strings as given would not be
        // enough to notice it.
        int status;
        const char* says;
    } cases[] = {
        {"conversion", {"-i", in, "-acodec", "aac", "-y", path("ok.m4a")}, 0, ""},
        {"missing input",
         {"-i", path("absent.avi"), "-acodec", "aac", "-y", path("never.m4a")},
         1,
         "No such file or directory"},
        {"output folder missing",
         {"-i", in, "-acodec", "aac", "-y", path("no/such/folder/x.m4a")},
         1,
         "No such file or directory"},
        {"audio disabled and no video",
         {"-i", in, "-acodec", "aac", "-an", "-y", path("x.m4a")},
         1,
         "does not contain any stream"},
        {"unknown option",
         {"-i", in, "-threads", "4", "-y", path("x.m4a")},
         2,
         "encode: unknown option \"-threads\""},
        {"output is the input",
         {"-i", in, "-acodec", "aac", "-y", in},
         2,
         "encode: the output file is the input file"},
        {"same file by another spelling",
         {"-i", in, "-acodec", "aac", "-y", m_dir.path() + "/./input.mp4"},
         2,
         "encode: the output file is the input file"},
    };
    // The rows share one folder and one input, so the comparison after the loop covers the
    // conversion, the failures and the refusals together.
    for (const auto& c : cases) {
        const ProgramRun run = runEncode(c.arguments);
        ASSERT_TRUE(run.finished) << c.why;
        EXPECT_EQ(run.exitCode, c.status) << c.why << "\n" << run.output.constData();
        EXPECT_TRUE(run.output.contains(c.says)) << c.why << "\n" << run.output.constData();
    }
    QFile after(in);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before) << "the input must never be written over";
}

TEST_F(EncodeRun, RefusesContainersThatWriteSeveralFiles) {
    // Each would write fixed or numbered names beside the output: segments, pictures.
    for (const char* name : {"out.m3u8", "out.mpd", "out.png", "out.JPG", "out.xml", "out.chk"}) {
        // Each name gets a folder of its own, so the check for emptiness sees only what this run
        // left behind. The upper-case JPG shows that the case of the extension must not matter.
        const QString folder = path(QString::fromLatin1(name) + QStringLiteral(" folder"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const ProgramRun run =
            runEncode({QStringLiteral("-i"), m_clip, QStringLiteral("-s"), QStringLiteral("64x48"),
                       QStringLiteral("-y"), folder + u'/' + QString::fromLatin1(name)});
        ASSERT_TRUE(run.finished) << name;
        EXPECT_EQ(run.exitCode, 2) << name << "\n" << run.output.constData();
        EXPECT_TRUE(run.output.contains("written as several files")) << run.output.constData();
        EXPECT_TRUE(QDir(folder).isEmpty()) << name << " wrote something";
    }
}

TEST_F(EncodeRun, SaysSoWhenFfmpegCannotBeStarted) {
    // A program name with a slash is not looked up in PATH, so changing PATH would not hide FFmpeg
    // and the test would prove nothing.
    if (Encode::ffmpegProgram().find('/') != std::string::npos)
        GTEST_SKIP() << "this build runs FFmpeg by a fixed path, not from PATH";
    QProcess encode;
    // With both channels merged, readAll returns errors and normal output together in the order
    // written, which the check for the first line depends on.
    encode.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Changes only the environment given to the child; the test program keeps its own PATH.
    environment.insert(QStringLiteral("PATH"), m_dir.path()); // holds no ffmpeg
    encode.setProcessEnvironment(environment);
    encode.start(media::encodeProgram(), {QStringLiteral("-i"), m_clip});
    ASSERT_TRUE(encode.waitForFinished(60000));
    // The status that shells, too, use for a command that was not found.
    EXPECT_EQ(encode.exitCode(), 127);
    const QByteArray said = encode.readAll();
    EXPECT_TRUE(said.contains("encode: cannot run ffmpeg: No such file or directory"));
    // The fixed line that the program recognises, as the first of what encode says.
    EXPECT_TRUE(said.startsWith(QByteArray(Encode::kCannotStartLine) + '\n')) << said.constData();
}

TEST_F(EncodeRun, FfmpegTakesTheAdaptersPlace) {
    // An input that never delivers data keeps FFmpeg waiting, so its process can be looked at.
    const QString fifo = path(QStringLiteral("never fed.avi"));
    // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
    // The process therefore stays alive for as long as the test needs to look at it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess encode;
    encode.setProcessChannelMode(QProcess::MergedChannels);
    encode.start(media::encodeProgram(),
                 {QStringLiteral("-i"), fifo, QStringLiteral("-acodec"), QStringLiteral("aac"),
                  QStringLiteral("-y"), path(QStringLiteral("x.m4a"))});
    ASSERT_TRUE(encode.waitForStarted(30000));
    // Replacing a process image by exec keeps the process ID, so this link first names the adapter
    // and later FFmpeg. If FFmpeg were started as a child, the link would go on naming the
    // adapter.
    const QString exeLink = QStringLiteral("/proc/%1/exe").arg(encode.processId());
    // The link in /proc leads to the real file, while the ffmpeg found in PATH may be a symbolic
    // link, so both sides are resolved before they are compared.
    const QString ffmpeg =
        QFileInfo(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))).canonicalFilePath();
    QString running;
    // Waits up to 600 times 50 ms, about 30 seconds, because the replacement happens some time
    // after the start is reported. A new QFileInfo in each round avoids a cached answer.
    for (int attempt = 0; attempt < 600 && running != ffmpeg; ++attempt) {
        running = QFileInfo(exeLink).canonicalFilePath();
        if (running != ffmpeg)
            QThread::msleep(50);
    }
    EXPECT_EQ(running, ffmpeg) << "the adapter must replace itself with FFmpeg";
    // The signal goes to the process that was started. Were FFmpeg its child, only the adapter
    // would die and FFmpeg would be left waiting on the pipe.
    encode.kill(); // our own child, stuck on the pipe by design
    ASSERT_TRUE(encode.waitForFinished(30000));
    // QProcess reports an end by signal as a crash; a normal exit would mean that the process had
    // not been waiting.
    EXPECT_EQ(encode.exitStatus(), QProcess::CrashExit);
}

TEST_F(EncodeRun, PrintCommandShowsTheFfmpegCommandInsteadOfRunningIt) {
    // The apostrophe and the blank put the shell quoting to the test, both in the text comparison
    // and when the command is pasted.
    const QString out = path(QStringLiteral("it's printed.avi"));
    const QStringList dialect =
        QStringList{QStringLiteral("-i"), m_clip} +
        words("-vcodec xvid -s 175x143 -b 200000 -r 25 -acodec aac -ab 64000 -ac 1 -ar 44100") +
        QStringList{QStringLiteral("-y"), out};
    // The channels stay separate here: standard output must hold the command alone so that it can
    // be pasted, and the note about the picture size belongs on standard error.
    QProcess encode;
    encode.start(media::encodeProgram(), QStringList{QStringLiteral("--print-command")} + dialect);
    ASSERT_TRUE(encode.waitForFinished(60000));
    EXPECT_EQ(encode.exitCode(), 0);
    EXPECT_TRUE(encode.readAllStandardError().contains(
        "encode: libxvid takes only even picture sizes; using 174x142"));
    const QByteArray printed = encode.readAllStandardOutput();
    // Checked before the pasted command runs, since that one does create the file.
    EXPECT_FALSE(QFileInfo::exists(out));

    std::vector<std::string> arguments;
    for (const QString& word : dialect)
        arguments.push_back(word.toStdString());
    // Builds the expected text by parsing, translating, putting the program name in front and
    // quoting. The printed line must match it exactly, including the closing newline, so a change
    // in the translation is followed here without editing the test.
    std::vector<std::string> ffmpeg =
        Encode::translateConversion(Encode::parseDialect(arguments).request).arguments;
    ffmpeg.insert(ffmpeg.begin(), Encode::ffmpegProgram());
    EXPECT_EQ(printed.toStdString(), Encode::shellCommandLine(ffmpeg) + "\n");

    // Pasted into a shell, it converts.
    const ProgramRun pasted = media::runProgram(
        QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromUtf8(printed.trimmed())});
    ASSERT_TRUE(pasted.finished);
    EXPECT_EQ(pasted.exitCode, 0) << pasted.output.constData();
    const media::Inspection result = media::inspect(out);
    ASSERT_NE(result.first("video"), nullptr) << result.errors.constData();
    // The even width from the note, 174 instead of 175, must also be in the command that was
    // printed.
    EXPECT_EQ(result.first("video")->width, 174);

    // A refusal stays a refusal.
    const ProgramRun refused =
        runEncode({QStringLiteral("--print-command"), QStringLiteral("-i"), m_clip,
                   QStringLiteral("-threads"), QStringLiteral("4"), QStringLiteral("-y"), out});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.output.contains("encode: unknown option \"-threads\""));
}
