/*
 * Checks that a VideoInfo written to a file reads back the same field by field, and that read
 * returns nothing for a file that is not exactly one whole record. Two records first make the
 * round trip; then the bytes of a good one are altered and offered to read again.
 */
#include "conversion/VideoInfoFile.h"
#include "support/AppFixture.h"

#include <QFile>

namespace {

class VideoInfoFileTest : public AppFixture {};

TEST_F(VideoInfoFileTest, ARecordComesBackWholeAndADamagedOneNotAtAll) {
    VideoInfo full;
    // A file name may hold a line break, so the record must not take one for the end of a field.
    full.filePath = QStringLiteral("/videos/a clip\n.mp4");
    full.duration = QStringLiteral("00:01:05");
    full.size = QStringLiteral("1.50MB");
    full.rawInfo = QStringLiteral("Input #0 ...");
    full.videoWidth = QStringLiteral("640");
    full.videoHeight = QStringLiteral("360");
    full.exactSeconds = 65.04;
    full.bytes = 1572864;
    full.videoCodec = QStringLiteral("h264");
    VideoInfo sparse; // no optional field known, rejected
    sparse.filePath = QStringLiteral("/videos/b.avi");
    sparse.isValid = false;
    sparse.errorText = QStringLiteral("Can't access file.");

    for (const VideoInfo* info : {&full, &sparse}) {
        // Both records use the same path, so the second write has to replace the first completely;
        // leftover bytes would be the "more after the record" damage below.
        const QString record = path(QStringLiteral("record"));
        ASSERT_TRUE(VideoInfoFile::write(record, *info));
        const VideoInfoPtr back = VideoInfoFile::read(record);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->filePath, info->filePath);
        EXPECT_EQ(back->duration, info->duration);
        EXPECT_EQ(back->size, info->size);
        EXPECT_EQ(back->isValid, info->isValid);
        EXPECT_EQ(back->errorText, info->errorText);
        EXPECT_EQ(back->rawInfo, info->rawInfo);
        EXPECT_EQ(back->videoWidth, info->videoWidth);
        EXPECT_EQ(back->videoHeight, info->videoHeight);
        // Compared without a tolerance: 65.04 must come back as the same double, and a value unset
        // in sparse must come back unset.
        EXPECT_EQ(back->exactSeconds, info->exactSeconds);
        EXPECT_EQ(back->bytes, info->bytes);
        EXPECT_EQ(back->videoCodec, info->videoCodec);
        EXPECT_EQ(back->audioCodec, info->audioCodec);
    }

    const QString good = path(QStringLiteral("good"));
    ASSERT_TRUE(VideoInfoFile::write(good, full));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const struct {
        const char* name;
        QByteArray content;
    } damaged[] = {
        {"cut short", bytes.left(bytes.size() - 3)},
        {"more after the record", bytes + "x"},
        {"another kind of file", QByteArray("Input #0, mov,mp4 from 'a.mp4'\n")},
        {"empty", QByteArray()},
    };
    for (const auto& entry : damaged) {
        const QString damagedPath = path(QString::fromLatin1(entry.name));
        QFile out(damagedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(entry.content);
        // Closing flushes the bytes to the file, which read then opens by its path.
        out.close();
        EXPECT_FALSE(VideoInfoFile::read(damagedPath)) << entry.name;
    }
    EXPECT_FALSE(VideoInfoFile::read(path(QStringLiteral("missing"))));
}

} // namespace
