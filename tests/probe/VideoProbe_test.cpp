/*
 * Probes real files and checks the record that comes back: validity, duration, frame size, codecs,
 * byte count and error text. The inputs are generated clips, copies with misleading tags or names,
 * unreadable files and sources that never end. Tests steer a probe through shared fixture state,
 * namely the folders in m_app, the time limit and the fake encoder's script, so these must be set
 * before probeFile is called. Several tests then look into the temporary folder to see that the
 * probe left nothing behind.
 */
#include "engine/Conversion.h"
#include "support/AppFixture.h"
#include "support/Clips.h"
#include "support/FakeEncoder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class VideoProbe : public AppFixture {
  protected:
    // The limit and the scripts are put back first, while the base fixture is still set up, so
    // that a shortened limit or a fake script does not outlast its test.
    void TearDown() override {
        m_probeTimeLimit = kDefaultProbeTimeLimit;
        fakeEncoder::clearScripts(m_app.probes);
        AppFixture::TearDown();
    }
    // The name is appended without a separator, so tempFolder has to end in a slash.
    QString transcript() const { return m_app.folders.tempFolder + QStringLiteral("analyse.txt"); }
    // Every transcript of a probe is gone once the probe has returned.
    QStringList leftInTempFolder() const {
        return QDir(m_app.folders.tempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    static QString megabytes(const char* number) {
        QLocale locale = QLocale::system();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(QString::fromLatin1(number).toDouble(), 'f', 2) +
               QStringLiteral("MB");
    }
};

// A copy of source whose title and comment pretend to be the encoder's own lines.
bool copyWithMisleadingMetadata(const QString& source, const QString& target) {
    QProcess ffmpeg;
    // Needs ffmpeg on the search path. The "file:" prefix makes FFmpeg take the rest as a plain
    // path, colons included. Streams are copied, not encoded again, so the source's real duration
    // and frame size still hold for the target. The target must not exist yet: with -nostdin
    // FFmpeg cannot ask about overwriting and gives up.
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
         QStringLiteral("-i"), QStringLiteral("file:") + source, QStringLiteral("-c"),
         QStringLiteral("copy"), QStringLiteral("-metadata"),
         QStringLiteral("title=Duration: 01:00:00.00 Invalid data found when processing input"),
         QStringLiteral("-metadata"),
         QStringLiteral(
             "comment=x\n  Duration: 02:00:00.00\n  Stream #0:0: Video: h264, yuv420p, 9x9 "),
         QStringLiteral("file:") + target});
    // False if FFmpeg could not be started, ran longer than a minute or reported an error; the
    // exit code is looked at only once the process has ended.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

} // namespace

TEST_F(VideoProbe, ReadsAGeneratedClipWhateverItsNameSays) {
    // The name and the metadata hold a failure phrase, durations and a video line.
    const QString plain = path(QStringLiteral("plain.mp4"));
    ASSERT_TRUE(clips::makeClip(plain, 2.0, QStringLiteral("320x240")));
    const QString clip = path(QStringLiteral("Unknown format Duration: 01:00:00.00.mp4"));
    ASSERT_TRUE(copyWithMisleadingMetadata(plain, clip));
    const VideoInfoPtr info = probeFile(clip);
    EXPECT_TRUE(info->isValid) << info->errorText.toStdString();
    EXPECT_EQ(info->durationText(), QStringLiteral("00:00:02"));
    EXPECT_EQ(info->durationSeconds(), 2);
    EXPECT_EQ(info->videoWidth, 320);
    EXPECT_EQ(info->videoHeight, 240);
    EXPECT_EQ(info->videoCodec, QStringLiteral("h264"));
    EXPECT_EQ(info->audioCodec, QStringLiteral("aac"));
    ASSERT_TRUE(info->duration.has_value());
    // The container may run slightly over the requested two seconds. Together with the
    // whole-second checks above, which cut off fractions, this accepts about 2000 to 2100 ms.
    EXPECT_NEAR(info->duration->count(), 2000, 100);
    EXPECT_EQ(info->bytes, QFileInfo(clip).size());
    EXPECT_EQ(info->filePath, clip);
    EXPECT_TRUE(info->rawInfo.contains(QStringLiteral("Duration: 00:00:02")));
    EXPECT_FALSE(QFile::exists(transcript()));
    EXPECT_TRUE(leftInTempFolder().isEmpty()) << leftInTempFolder().join(u' ').toStdString();
}

TEST_F(VideoProbe, AudioHasADurationAndNoFrameSize) {
    const QString tone = path(QStringLiteral("tone.m4a"));
    ASSERT_TRUE(clips::makeAudio(tone));
    const VideoInfoPtr info = probeFile(tone);
    EXPECT_TRUE(info->isValid);
    EXPECT_EQ(info->durationText(), QStringLiteral("00:00:01"));
    EXPECT_FALSE(info->videoWidth.has_value());
    EXPECT_FALSE(info->videoHeight.has_value());
    EXPECT_FALSE(info->videoCodec.has_value());
    EXPECT_EQ(info->audioCodec, QStringLiteral("aac"));
}

TEST_F(VideoProbe, RejectsWhatCannotBeReadWithTheReason) {
    // A folder with a video's extension: it exists, but must be refused like a missing file.
    QDir().mkpath(path(QStringLiteral("folder.avi")));
    QFile empty(path(QStringLiteral("empty.avi")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile junk(path(QStringLiteral("junk.mp4")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 1572864 bytes are 1.5 times 1048576, hence the "1.50" expected below.
    junk.write(QByteArray(1572864, '\x5a'));
    junk.close();
    QFile locked(path(QStringLiteral("locked.avi")));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    locked.setPermissions(QFileDevice::Permissions());
    // Root can open the file in spite of its empty permissions; the locked case would then fail
    // for no fault of the probe, so it is skipped.
    const bool canLock = !QFile(locked.fileName()).open(QIODevice::ReadOnly); // not as root

    const struct {
        const char* name;
        const char* error;
        const char* size; // nullptr: no size
    } cases[] = {
        {"missing.avi", "Can't access file.", nullptr},
        {"folder.avi", "Can't access file.", nullptr},
        {"empty.avi", "Unsupported file format or the file is corrupted.", "0.00"},
        {"junk.mp4", "Unsupported file format or the file is corrupted.", "1.50"},
        {"locked.avi", "Can't access file.", nullptr},
    };
    for (const auto& c : cases) {
        if (QByteArray(c.name) == "locked.avi" && !canLock)
            continue;
        const VideoInfoPtr info = probeFile(path(QString::fromLatin1(c.name)));
        EXPECT_FALSE(info->isValid) << c.name;
        EXPECT_EQ(info->errorText, QString::fromLatin1(c.error)) << c.name;
        EXPECT_EQ(info->sizeText(), c.size ? megabytes(c.size) : QString()) << c.name;
        // An empty file has a known size of 0 bytes and shows "0.00"; a file that cannot be
        // accessed has no size at all, and its text is empty.
        EXPECT_EQ(info->bytes.has_value(), c.size != nullptr) << c.name;
        EXPECT_FALSE(QFile::exists(transcript())) << c.name;
        EXPECT_TRUE(leftInTempFolder().isEmpty()) << c.name;
    }
}

TEST_F(VideoProbe, SizeIsInMegabytesWithTwoDecimals) {
    QFile big(path(QStringLiteral("big.avi")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 734265344 / 1048576 = 700.25, a value that two decimals show exactly. The content is no
    // video, so only the size is checked and not isValid.
    ASSERT_TRUE(big.resize(734265344)); // sparse: no real disk space
    big.close();
    const VideoInfoPtr info = probeFile(big.fileName());
    EXPECT_EQ(info->bytes, 734265344);
    EXPECT_EQ(info->sizeText(), megabytes("700.25"));
}

TEST_F(VideoProbe, AProbeWorkerThatCannotStartIsNamedAsTheReason) {
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    // The program folder without its probe worker.
    m_app.folders.encoderPath = path(QStringLiteral("no program/encode"));
    // The clip itself is readable, so the error can only come from starting the worker. Nothing of
    // the clip may then appear in the record.
    const VideoInfoPtr missing = probeFile(clip);
    EXPECT_FALSE(missing->isValid);
    EXPECT_EQ(missing->errorText,
              QStringLiteral("The probe could not be started: Could not create piped process: "
                             "No such file or directory."));
    EXPECT_TRUE(missing->rawInfo.isEmpty());
    EXPECT_FALSE(missing->duration.has_value());
}

TEST_F(VideoProbe, TagNamesAndFileNamesCannotClaimADurationOrFrameSize) {
    const QString plain = path(QStringLiteral("plain.mp4"));
    ASSERT_TRUE(clips::makeClip(plain, 2.0, QStringLiteral("320x240")));
    // A tag name may hold line breaks, and FFmpeg prints it raw. Containers that keep any name
    // as it is, written by FFmpeg itself. The description shows the look-alikes; the record,
    // taken from FFmpeg's own fields, keeps the file's real duration and frame size.
    const QString fakeLines =
        QStringLiteral("\n  Duration: 09:00:00.00, start: 0.000000, bitrate: 1 kb/s\n"
                       "  Stream #0:0: Video: h264, yuv420p, 999x999\n  x");
    // The first two cases put the fake lines into a global tag's name, the third into a tag of the
    // audio stream. MOV needs use_metadata_tags to store names of the user's own choosing.
    const struct {
        const char* file;
        QStringList options;
    } cases[] = {
        {"global tag.nut",
         {QStringLiteral("-metadata"), QStringLiteral("evil") + fakeLines + QStringLiteral("=v")}},
        {"global tag.mov",
         {QStringLiteral("-movflags"), QStringLiteral("use_metadata_tags"),
          QStringLiteral("-metadata"), QStringLiteral("evil") + fakeLines + QStringLiteral("=v")}},
        {"stream tag.nut",
         {QStringLiteral("-metadata:s:a"),
          QStringLiteral("k\n  Stream #0:2: Video: h264, yuv420p, 888x888\n  x=v")}},
    };
    for (const auto& c : cases) {
        const QString file = path(QString::fromUtf8(c.file));
        QStringList arguments{QStringLiteral("-nostdin"),      QStringLiteral("-v"),
                              QStringLiteral("error"),         QStringLiteral("-i"),
                              QStringLiteral("file:") + plain, QStringLiteral("-c"),
                              QStringLiteral("copy")};
        // FFmpeg applies options to the next file named, so these have to stand between the input
        // and the output.
        arguments += c.options;
        arguments.append(QStringLiteral("file:") + file);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << c.file;
        const VideoInfoPtr info = probeFile(file);
        // This wording is the one used in the injected tag names. If a container had dropped the
        // tag, the checks below would pass without proving anything, so the test stops here
        // instead.
        ASSERT_TRUE(info->rawInfo.contains(QStringLiteral("Video: h264, yuv420p, ")))
            << c.file << " carries no look-alike:\n"
            << info->rawInfo.toStdString();
        EXPECT_TRUE(info->isValid) << c.file;
        EXPECT_EQ(info->durationText(), QStringLiteral("00:00:02")) << c.file;
        EXPECT_EQ(info->videoWidth, 320) << c.file;
        EXPECT_EQ(info->videoHeight, 240) << c.file;
    }

    // Control characters in a file name are printed as "?", line breaks as they are.
    const QString named = path(QStringLiteral("a\x01"
                                              "b\x1b[2J\n  Duration: 08:00:00.00, start: "
                                              "0.0\n  Stream #0:0: Video: h264, yuv420p, "
                                              "777x777\nc.mp4"));
    // The literal above is split after \x01 because a hex escape takes in every hex digit that
    // follows: "\x01b" would be the single character 0x1b.
    ASSERT_TRUE(QFile::copy(plain, named));
    const VideoInfoPtr info = probeFile(named);
    EXPECT_TRUE(info->isValid) << info->errorText.toStdString();
    EXPECT_EQ(info->durationText(), QStringLiteral("00:00:02"));
    EXPECT_EQ(info->videoWidth, 320);
    EXPECT_TRUE(leftInTempFolder().isEmpty());
}

TEST_F(VideoProbe, ANameThatIsNotUtf8IsToldApart) {
    // The bytes 0xff and 0xfe occur in no valid UTF-8 text.
    const QByteArray bytes = QFile::encodeName(path(QStringLiteral("clip"))) + "\xff\xfe.mp4";
    // Created with the system call, as a QString cannot carry these bytes to QFile. O_EXCL makes
    // sure that the file is a new one.
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const VideoInfoPtr info = probeFile(QFile::decodeName(bytes));
    ::unlink(bytes.constData()); // a name Qt cannot spell, so the folder's clean-up cannot either
    EXPECT_FALSE(info->isValid);
    EXPECT_EQ(info->errorText,
              QStringLiteral("The file name is not valid UTF-8 text; rename the file to use it."));
}

TEST_F(VideoProbe, AnInputThatNeverEndsIsRejectedAtTheTimeLimit) {
    m_probeTimeLimit = std::chrono::milliseconds(1500);
    // The limit is shown in seconds in the system's locale: 1500 ms reads "1.5", or "1,5" where a
    // comma is used.
    const QString expected = QStringLiteral("The file could not be read within %1 seconds.")
                                 .arg(QLocale::system().toString(1.5, 'g', 6));
    const QString playlist = clips::makeEndlessSource(m_dir.path(), QStringLiteral("endless"));
    ASSERT_FALSE(playlist.isEmpty());
    QElapsedTimer took;
    took.start();
    const VideoInfoPtr endless = probeFile(playlist);
    EXPECT_FALSE(endless->isValid);
    EXPECT_EQ(endless->errorText, expected);
    EXPECT_LT(took.elapsed(), 60000) << "the limit must end the probe, not the test's patience";
    EXPECT_TRUE(leftInTempFolder().isEmpty());

    // An encoder that never ends is ended, its whole group with it.
    const QString marker = path(QStringLiteral("encoder pid"));
    // The script leaves a process id in the marker file before it sleeps, which shows later that
    // the encoder really ran and was not merely never started.
    fakeEncoder::setProbeScript(m_app.probes, {QStringLiteral("mark"), marker,
                                               QStringLiteral("sleep"), QStringLiteral("600000")});
    m_app.folders.encoderPath = fakeEncoder::installAsEncoder(path(QStringLiteral("program")));
    const VideoInfoPtr stuck = probeFile(clips::sharedClip());
    EXPECT_EQ(stuck->errorText, expected);
    QFile pidFile(marker);
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = static_cast<pid_t>(pidFile.readAll().toLongLong());
    // Text that is no number reads as 0, and kill(0, 0) would address the test's own process group
    // and succeed.
    ASSERT_GT(pid, 0);
    // Signal 0 is not delivered; it only asks whether the process exists. A process that has ended
    // but has not been waited for still counts as existing, so it must have been reaped too.
    EXPECT_NE(::kill(pid, 0), 0) << "the encoder still runs";
}

TEST_F(VideoProbe, NeedsNoTemporaryFolder) {
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder's parent should be
    blocker.close();
    // No folder can be created below a regular file, not even by root, so the temporary folder
    // cannot come into being during the probe.
    m_app.folders.tempFolder = blocker.fileName() + QStringLiteral("/temp/");
    const VideoInfoPtr info = probeFile(clip);
    EXPECT_TRUE(info->isValid) << info->errorText.toStdString();
}
