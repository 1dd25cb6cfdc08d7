/*
 * Runs modConvert::getVideoInfo on generated media, broken files and a missing encoder, and checks
 * the fields, the error text and that no transcript is left in the temporary folder. One clip gets
 * a file name and metadata that imitate the encoder's own messages, to show that only the real
 * stream data counts. Expected sizes go through megabytes, because the size text follows the
 * system locale.
 */
#include "conversion/modConvert.h"
#include "support/AppFixture.h"
#include "support/Clips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

namespace {

class VideoProbe : public AppFixture {
  protected:
    // The file name is appended without a slash, so TempFolder is expected to end with one.
    QString transcript() const { return appState().TempFolder + QStringLiteral("analyse.txt"); }
    // Formats a plain number as the system locale does but without group separators: "1.50"
    // becomes "1,50MB" where the decimal separator is a comma.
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
    // The file: prefix makes ffmpeg take the rest as a path even when it contains colons. Copying
    // the codecs leaves the streams as they are, so the target differs from the source in its
    // metadata, not in its length or frame size.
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
    // The exit code means something only once the process has finished, so a failed start or a run
    // of over 60 seconds returns false first.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

} // namespace

TEST_F(VideoProbe, ReadsAGeneratedClipWhateverItsNameSays) {
    // The name and the metadata hold a failure phrase, durations and a video line.
    const QString plain = path(QStringLiteral("plain.mp4"));
    ASSERT_TRUE(clips::makeClip(plain, 2.0, QStringLiteral("320x240")));
    const QString clip = path(QStringLiteral("Unknown format Duration: 01:00:00.00.mp4"));
    ASSERT_TRUE(copyWithMisleadingMetadata(plain, clip));
    const VideoInfoPtr info = modConvert::getVideoInfo(clip);
    EXPECT_TRUE(info->isValid) << info->errStr.toStdString();
    // The real two seconds must win over the one hour in the name and title and the two hours in
    // the comment, just as 320x240 below must win over the planted 9x9.
    EXPECT_EQ(info->Duration, QStringLiteral("00:00:02"));
    EXPECT_EQ(info->getSeconds(), 2);
    EXPECT_EQ(info->VideoWidth, QStringLiteral("320"));
    EXPECT_EQ(info->VideoHeight, QStringLiteral("240"));
    EXPECT_EQ(info->videoCodec, QStringLiteral("h264"));
    EXPECT_EQ(info->audioCodec, QStringLiteral("aac"));
    ASSERT_TRUE(info->exactSeconds.has_value());
    // The encoded length need not be exactly the two seconds asked for, hence the tolerance.
    EXPECT_NEAR(*info->exactSeconds, 2.0, 0.1);
    EXPECT_EQ(info->bytes, QFileInfo(clip).size());
    EXPECT_EQ(info->filePath, clip);
    EXPECT_TRUE(info->rawInfo.contains(QStringLiteral("Duration: 00:00:02")));
    EXPECT_FALSE(QFile::exists(transcript()));
}

TEST_F(VideoProbe, AudioHasADurationAndNoFrameSize) {
    const QString tone = path(QStringLiteral("tone.m4a"));
    ASSERT_TRUE(clips::makeAudio(tone));
    const VideoInfoPtr info = modConvert::getVideoInfo(tone);
    EXPECT_TRUE(info->isValid);
    EXPECT_EQ(info->Duration, QStringLiteral("00:00:01"));
    // Without a video stream these fields are unset, which callers can tell apart from an empty
    // text.
    EXPECT_FALSE(info->VideoWidth.has_value());
    EXPECT_FALSE(info->VideoHeight.has_value());
    EXPECT_FALSE(info->videoCodec.has_value());
    EXPECT_EQ(info->audioCodec, QStringLiteral("aac"));
}

TEST_F(VideoProbe, RejectsWhatCannotBeReadWithTheReason) {
    QDir().mkpath(path(QStringLiteral("folder.avi")));
    QFile empty(path(QStringLiteral("empty.avi")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile junk(path(QStringLiteral("junk.mp4")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 1572864 bytes are 1.5 times 1048576, which gives the "1.50" expected below.
    junk.write(QByteArray(1572864, '\x5a'));
    junk.close();
    QFile locked(path(QStringLiteral("locked.avi")));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    // With no permission bits left, an ordinary user can no longer open the file, although it
    // exists.
    locked.setPermissions(QFileDevice::Permissions());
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
        const VideoInfoPtr info = modConvert::getVideoInfo(path(QString::fromLatin1(c.name)));
        EXPECT_FALSE(info->isValid) << c.name;
        EXPECT_EQ(info->errStr, QString::fromLatin1(c.error)) << c.name;
        // A file that could be read has a size even when its content is rejected, so the empty one
        // shows 0.00, while an inaccessible one has an empty size text.
        EXPECT_EQ(info->Size, c.size ? megabytes(c.size) : QString()) << c.name;
        // The transcript must be gone after a failed probe as well as after a good one.
        EXPECT_FALSE(QFile::exists(transcript())) << c.name;
    }
}

TEST_F(VideoProbe, SizeIsInMegabytesWithTwoDecimals) {
    QFile big(path(QStringLiteral("big.avi")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 734265344 divided by 1048576 is 700.25. The result has no thousands to group, and the
    // decimals show that the size is not cut to whole megabytes.
    ASSERT_TRUE(big.resize(734265344)); // sparse: no real disk space
    big.close();
    EXPECT_EQ(modConvert::getVideoInfo(big.fileName())->Size, megabytes("700.25"));
}

TEST_F(VideoProbe, AnEncoderThatCannotStartMeansNoAccess) {
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    // The clip itself is readable, so the rejection can come only from the encoder path, whose
    // folder is never created here.
    appState().EncoderPath = path(QStringLiteral("no program/encode"));
    const VideoInfoPtr info = modConvert::getVideoInfo(clip);
    EXPECT_FALSE(info->isValid);
    EXPECT_EQ(info->errStr, QStringLiteral("Can't access file."));
    EXPECT_TRUE(info->rawInfo.isEmpty());
}
