// A source of another shape than the preset's frame is fitted inside it with black bars, as the
// real FFmpeg draws it behind the encode adapter.
#include "support/Clips.h"
#include "support/MediaCheck.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Box {
    double left;
    double right; // one past the last column
    double top;
    double bottom;
};

// Where the white picture lies in a gray frame: the bright run through the middle row and
// through the middle column.
Box pictureIn(const QByteArray& gray, int width, int height) {
    const auto bright = [&](int x, int y) {
        return static_cast<unsigned char>(gray.at(y * width + x)) > 128;
    };
    Box box{-1, -1, -1, -1};
    for (int x = 0; x < width; ++x)
        if (bright(x, height / 2)) {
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
        int width; // the frame the output must have
        int height;
        double aspect; // its display aspect
        Box picture;   // where the picture must lie, to a pixel or two
    } cases[] = {
        {"4:3 source, 16:9 frame",
         "320x240",
         "1",
         "-vcodec libx264 -s 320x180 -aspect 16:9 -b 200000 -r 25",
         "four three.mp4",
         320,
         180,
         16.0 / 9,
         {40, 280, 0, 180}},
        {"portrait phone clip, 16:9 frame",
         "180x320",
         "1",
         "-vcodec libx264 -s 320x180 -aspect 16:9 -b 200000 -r 25",
         "portrait.mp4",
         320,
         180,
         16.0 / 9,
         {109.4, 210.6, 0, 180}},
        {"wide pixels of the source count",
         "360x240",
         "64/45",
         "-vcodec mpeg4 -s 320x180 -b 200000 -r 25",
         "anamorphic source.mp4",
         320,
         180,
         16.0 / 9,
         {0, 320, 15, 165}},
        {"wide pixels of the frame count",
         "320x240",
         "1",
         "-vcodec libx264 -s 360x240 -aspect 16:9 -b 200000 -r 25",
         "anamorphic frame.mp4",
         360,
         240,
         16.0 / 9,
         {45, 315, 0, 240}},
        {"decimal aspect",
         "320x240",
         "1",
         "-vcodec mpeg4 -s 320x136 -aspect 2.35 -b 200000 -r 25",
         "scope.mp4",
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
         "same shape.mp4",
         160,
         120,
         4.0 / 3,
         {0, 160, 0, 120}},
        {"kept size stays the source's",
         "320x240",
         "1",
         "-vcodec libx264 -aspect 16:9 -b 200000 -r 25",
         "kept size.mp4",
         320,
         240,
         16.0 / 9,
         {0, 320, 0, 240}},
    };
    for (const auto& c : cases) {
        const QString source =
            dir.filePath(QStringLiteral("%1 %2.mp4")
                             .arg(QString::fromLatin1(c.source),
                                  QString::fromLatin1(c.sar).replace(u'/', u'-')));
        ASSERT_TRUE(
            clips::makeWhiteClip(source, QString::fromLatin1(c.source), QString::fromLatin1(c.sar)))
            << c.why;
        const QString output = dir.filePath(QString::fromUtf8(c.output));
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
        EXPECT_NEAR(ratio(video->displayAspect), c.aspect, c.aspect * 0.01)
            << c.why << ": " << video->displayAspect.toStdString();

        const QByteArray gray = media::firstFrameGray(output, dir.path());
        ASSERT_EQ(gray.size(), qsizetype(c.width) * c.height) << c.why;
        const Box box = pictureIn(gray, c.width, c.height);
        EXPECT_NEAR(box.left, c.picture.left, 2) << c.why;
        EXPECT_NEAR(box.right, c.picture.right, 2) << c.why;
        EXPECT_NEAR(box.top, c.picture.top, 2) << c.why;
        EXPECT_NEAR(box.bottom, c.picture.bottom, 2) << c.why;
    }
}
