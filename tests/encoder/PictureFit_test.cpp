// A source of another shape than the preset's frame is never stretched, as the real FFmpeg draws
// it behind the encode adapter: for a player made for its standard's frames (DVD, AVI) it is
// fitted inside the frame with black bars; for any other the frame is the largest picture, so a
// smaller source keeps its size and a larger one shrinks to fit, without bars.
#include "support/Clips.h"
#include "support/MediaCheck.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Edges are half-open, so right minus left is the width. They are fractions because the expected
// edges are computed and need not fall on a whole pixel.
struct Box {
    double left;
    double right; // one past the last column
    double top;
    double bottom;
};

// Where the white picture lies in a gray frame: the bright run through the middle row and
// through the middle column.
Box pictureIn(const QByteArray& gray, int width, int height) {
    // The bytes lie row by row, one for each pixel. The cast matters where char is signed: white,
    // 255, would otherwise read as -1 and count as dark.
    const auto bright = [&](int x, int y) {
        return static_cast<unsigned char>(gray.at(y * width + x)) > 128;
    };
    // -1 means that nothing bright was found yet. If the frame is black throughout it remains, and
    // the right and bottom edges then miss their expected values by far.
    Box box{-1, -1, -1, -1};
    for (int x = 0; x < width; ++x)
        if (bright(x, height / 2)) {
            // The first bright column fixes the left edge while each later one moves the right
            // edge on. Columns 40 to 279 thus give 40 and 280.
            if (box.left < 0)
                box.left = x;
            box.right = x + 1;
        }
    for (int y = 0; y < height; ++y)
        if (bright(width / 2, y)) {
            if (box.top < 0)
                box.top = y;
            box.bottom = y + 1;
        }
    return box;
}

// Reads text such as "16:9" as 1.78. Anything without exactly two parts, or with a second part
// that is not above zero, gives 0, which lies outside the tolerance of each expected aspect.
double ratio(const QString& text) {
    const QStringList parts = text.split(u':');
    return parts.size() == 2 && parts.at(1).toDouble() > 0
               ? parts.at(0).toDouble() / parts.at(1).toDouble()
               : 0;
}

} // namespace

TEST(PictureFit, TheSourceKeepsItsShapeInsideThePresetsFrame) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* why;
        const char* source; // white picture size
        const char* sar;    // its sample aspect ratio
        const char* options;
        const char* output;
        // For AVI and MPEG this is the frame asked for; for the phone and web rows it is the
        // picture itself. There a 320x240 source in a 160x90 frame becomes 120x90, and a 180x320
        // source in 320x180 would be 101.25 wide, which becomes an even 102.
        int width; // the frame the output must have
        int height;
        // Pixels need not be square: 360x240 shown at 16:9 has wide ones. A 4:3 picture then
        // covers three quarters of the width, 270 columns, and lies between 45 and 315.
        double aspect; // its display aspect
        // Worked out from the shapes. A 4:3 picture 180 high is 240 wide, leaving 40 columns on
        // each side of a 320 frame. The source of 360x240 with 64/45 pixels is shown as 512x240,
        // so at 320 wide it is 150 high and leaves 15 rows above and below.
        Box picture;   // where the picture must lie, to a pixel or two
    } cases[] = {
        {"4:3 source, 16:9 frame",
         "320x240",
         "1",
         "-vcodec mpeg4 -s 320x180 -aspect 16:9 -b 200000 -r 25",
         "four three.avi",
         320,
         180,
         16.0 / 9,
         {40, 280, 0, 180}},
        {"portrait phone clip, 16:9 DVD frame",
         "180x320",
         "1",
         "-vcodec mpeg2video -s 320x180 -aspect 16:9 -b 200000 -r 25",
         "portrait.mpg",
         320,
         180,
         16.0 / 9,
         {109.4, 210.6, 0, 180}},
        {"wide pixels of the source count",
         "360x240",
         "64/45",
         "-vcodec mpeg4 -s 320x180 -b 200000 -r 25",
         "anamorphic source.avi",
         320,
         180,
         16.0 / 9,
         {0, 320, 15, 165}},
        {"wide pixels of the frame count",
         "320x240",
         "1",
         "-vcodec mpeg2video -s 360x240 -aspect 16:9 -b 200000 -r 25",
         "anamorphic frame.mpg",
         360,
         240,
         16.0 / 9,
         {45, 315, 0, 240}},
        {"decimal aspect",
         "320x240",
         "1",
         "-vcodec mpeg4 -s 320x136 -aspect 2.35 -b 200000 -r 25",
         "scope.avi",
         320,
         136,
         2.35,
         {69.2, 250.8, 0, 136}},
        {"odd frame size",
         "320x240",
         "1",
         "-vcodec mpeg4 -s 175x99 -b 200000 -r 25",
         "odd.avi",
         175,
         99,
         175.0 / 99,
         {21.5, 153.5, 0, 99}},
        {"same shape fills the frame",
         "320x240",
         "1",
         "-vcodec mpeg4 -s 160x120 -b 200000 -r 25",
         "same shape.avi",
         160,
         120,
         4.0 / 3,
         {0, 160, 0, 120}},
        {"phone: a smaller source is not enlarged, nor given the frame's shape",
         "320x240",
         "1",
         "-vcodec libx264 -s 1280x720 -aspect 16:9 -b 200000 -r 30",
         "small.mp4",
         320,
         240,
         4.0 / 3,
         {0, 320, 0, 240}},
        {"phone: a larger source of another shape shrinks to fit, without bars",
         "320x240",
         "1",
         "-vcodec libx264 -s 160x90 -aspect 16:9 -b 200000 -r 30",
         "large.mp4",
         120,
         90,
         4.0 / 3,
         {0, 120, 0, 90}},
        {"phone: a portrait source stands inside the frame",
         "180x320",
         "1",
         "-vcodec libx264 -s 320x180 -aspect 16:9 -b 200000 -r 30",
         "portrait.mp4",
         102,
         180,
         102.0 / 180,
         {0, 102, 0, 180}},
        {"web: wide pixels of the source become square ones of its shape",
         "360x240",
         "64/45",
         "-vcodec libvpx-vp9 -s 1280x720 -b 200000 -r 30",
         "anamorphic.webm",
         512,
         240,
         512.0 / 240,
         {0, 512, 0, 240}},
        {"kept size stays the source's, in its own shape",
         "320x240",
         "1",
         "-vcodec libx264 -aspect 16:9 -b 200000 -r 25",
         "kept size.mp4",
         320,
         240,
         4.0 / 3,
         {0, 320, 0, 240}},
    };
    for (const auto& c : cases) {
        // Size and pixel shape together name the source. The slash in "64/45" would be taken for a
        // folder, so it becomes a dash: "360x240 64-45.mp4".
        const QString source =
            dir.filePath(QStringLiteral("%1 %2.mp4")
                             .arg(QString::fromLatin1(c.source),
                                  QString::fromLatin1(c.sar).replace(u'/', u'-')));
        ASSERT_TRUE(
            clips::makeWhiteClip(source, QString::fromLatin1(c.source), QString::fromLatin1(c.sar)))
            << c.why;
        const QString output = dir.filePath(QString::fromUtf8(c.output));
        // The option texts are split at each single blank, so a double blank in a row would pass
        // an empty argument. Sound is switched off because only the picture is examined.
        const media::ProgramRun run = media::runProgram(
            media::encodeProgram(),
            QStringList{QStringLiteral("-i"), source} + QString::fromLatin1(c.options).split(u' ') +
                QStringList{QStringLiteral("-an"), QStringLiteral("-y"), output});
        ASSERT_TRUE(run.finished) << c.why;
        ASSERT_EQ(run.exitCode, 0) << c.why << "\n" << run.output.constData();

        const media::Inspection result = media::inspect(output);
        const media::Stream* video = result.first("video");
        ASSERT_NE(video, nullptr) << c.why;
        EXPECT_EQ(video->width, c.width) << c.why;
        EXPECT_EQ(video->height, c.height) << c.why;
        // The tolerance is one percent of the expected aspect, about 0.018 at 16:9, because whole
        // pixels and the ratios a container can store rarely hit the shape exactly.
        EXPECT_NEAR(ratio(video->displayAspect), c.aspect, c.aspect * 0.01)
            << c.why << ": " << video->displayAspect.toStdString();

        const QByteArray gray = media::firstFrameGray(output, dir.path());
        // Must hold before pictureIn runs, since that function computes its positions from width
        // and height without checking them: a 320x180 frame needs 57600 bytes.
        ASSERT_EQ(gray.size(), qsizetype(c.width) * c.height) << c.why;
        const Box box = pictureIn(gray, c.width, c.height);
        // Two pixels allow for rounding of edges such as 109.4 and for the blur that scaling and
        // compression leave at the border.
        EXPECT_NEAR(box.left, c.picture.left, 2) << c.why;
        EXPECT_NEAR(box.right, c.picture.right, 2) << c.why;
        EXPECT_NEAR(box.top, c.picture.top, 2) << c.why;
        EXPECT_NEAR(box.bottom, c.picture.bottom, 2) << c.why;
    }
}

TEST(PictureFit, ARateIsTheMostAPlayerOfAnyRateGetsAndExactForADvd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* why;
        int sourceRate;
        const char* options;
        const char* output;
        // The rate that should result, times two seconds. A 25 source with -r 30 stays at 50
        // frames for a phone, and a 50 source drops to 60. The DVD row repeats frames to reach
        // 29.97, about 60, and the AVI row drops from 30 to 25, giving 50.
        int frames; // in the source's two seconds
    } cases[] = {
        {"phone: a slower source keeps its rate", 25, "-vcodec libx264 -r 30", "slow.mp4", 50},
        {"phone: a faster source drops to the preset's", 50, "-vcodec libx264 -r 30", "fast.mp4",
         60},
        {"DVD: the preset's rate, frames repeated", 25, "-vcodec mpeg2video -r 29.97", "dvd.mpg",
         60},
        {"AVI player: the preset's rate", 30, "-vcodec libxvid -r 25", "divx.avi", 50},
    };
    for (const auto& c : cases) {
        const QString source = dir.filePath(QStringLiteral("source %1.mkv").arg(c.sourceRate));
        // Calls FFmpeg itself, not the adapter, so the source's rate does not depend on the code
        // under test. Two rows use the same rate and file name, and -y lets the second replace the
        // file without a question.
        ASSERT_EQ(media::runProgram(
                      QStringLiteral("ffmpeg"),
                      {QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"),
                       QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("testsrc=size=160x120:duration=2:rate=%1").arg(c.sourceRate),
                       source})
                      .exitCode,
                  0);
        const QString output = dir.filePath(QString::fromLatin1(c.output));
        const media::ProgramRun run = media::runProgram(
            media::encodeProgram(),
            QStringList{QStringLiteral("-i"), source} + QString::fromLatin1(c.options).split(u' ') +
                QStringList{QStringLiteral("-an"), QStringLiteral("-y"), output});
        ASSERT_EQ(run.exitCode, 0) << c.why << "\n" << run.output.constData();
        const media::Inspection result = media::inspect(output);
        const media::Stream* video = result.first("video");
        // Counting decoded frames shows what a player gets, whatever rate the container states.
        // The results to be told apart are 50 and 60, so the tolerance of 3 below cannot confuse
        // them.
        ASSERT_NE(video, nullptr) << c.why;
        // A frame or two either way is the muxer's rounding at the end, not a rate.
        EXPECT_NEAR(video->decodedFrames, c.frames, 3) << c.why;
    }
}
