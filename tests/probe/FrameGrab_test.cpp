/*
 * Asks the probe worker for one still picture of a media file and measures the answer. Each test
 * has ffmpeg make a small source of known content, sends a frame request through frameOf, then
 * checks the PNG's size, its time and the reason given when there is none. Where brightness
 * matters, grayOf turns the PNG into one byte per pixel and meanOf averages a stretch of rows.
 * Limits on time and brightness are loose, since frames come 40 ms apart and lossy coding shifts
 * the values.
 */
#include "probe/PngTexts.h"
#include "probe/ProbeFrame.h"
#include "support/AppFixture.h"
#include "support/Clips.h"
#include "support/MediaCheck.h"

#include <QFile>

namespace {

class FrameGrab : public AppFixture {
  protected:
    // The request is a copy whose path is overwritten here, so callers set only the time and size
    // they want.
    ProbeFrame frameOf(const QString& file, FrameRequest request = {}) {
        request.path = file;
        return askFrame(m_app.probes, QStringLiteral(QUORVANE_PROGRAM_DIR "/probe"), request,
                        QDeadlineTimer(std::chrono::seconds(60)));
    }
    // The picture in 8-bit gray, row after row, as ffmpeg decodes the PNG.
    QByteArray grayOf(const ProbeFrame& frame) {
        // One name serves every call: a later picture replaces the earlier one, whose gray bytes
        // have already been returned.
        const QString file = path(QStringLiteral("picture.png"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(frame.png) != frame.png.size())
            return {};
        // Closing flushes the buffered bytes; the PNG must be whole on disk before it is decoded
        // from there.
        out.close();
        return media::firstFrameGray(file, m_dir.path());
    }
    // The range is in bytes and excludes its end. With one byte per pixel, row r of a picture
    // starts at r times its width.
    static double meanOf(const QByteArray& gray, qsizetype from, qsizetype to) {
        double sum = 0;
        // Where char is signed, a white pixel of 255 would count as -1 without the cast.
        for (qsizetype i = from; i < to; ++i)
            sum += static_cast<unsigned char>(gray.at(i));
        return to > from ? sum / static_cast<double>(to - from) : 0;
    }
};

// The extra arguments land after the input, so ffmpeg applies them to the output. The caller must
// still append the output file's name, which has to come last.
QStringList testPattern(const QString& size, const QStringList& more = {}) {
    return QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("testsrc=size=%1:rate=25:duration=2").arg(size)} +
           more + QStringList{QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")};
}

} // namespace

// Every shape arrives upright and in its display shape, from a tenth into the file.
TEST_F(FrameGrab, TakesAPictureInItsDisplayShape) {
    // Without a wanted size the longer side is at most 128: 160x120 shrinks by 0.8 to 128x96. The
    // anamorphic clip has pixels 12/11 as wide as they are high, so its 176 columns show as 192,
    // and 192:144 is 4:3.
    const struct {
        const char* name;
        QStringList arguments;
        QSize picture;
        const char* aspect;
    } cases[] = {
        {"4-3.mp4", testPattern(QStringLiteral("160x120")), {128, 96}, "4:3"},
        {"16-9.mkv", testPattern(QStringLiteral("160x90")), {128, 72}, "16:9"},
        {"portrait.mp4", testPattern(QStringLiteral("90x160")), {72, 128}, "9:16"},
        {"anamorphic.mp4",
         testPattern(QStringLiteral("176x144"),
                     {QStringLiteral("-vf"), QStringLiteral("setsar=12/11")}),
         {128, 96},
         "4:3"},
        {"small.avi", testPattern(QStringLiteral("64x48")), {64, 48}, "4:3"}, // never enlarged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(clips::ffmpeg(c.arguments + QStringList{QStringLiteral("file:") + file}));
        const ProbeFrame frame = frameOf(file);
        ASSERT_EQ(frame.result, ProbeFrame::Result::Picture) << frame.error.toStdString();
        EXPECT_EQ(PngTexts::sizeOf(frame.png), c.picture);
        EXPECT_EQ(frame.displayAspect, QString::fromLatin1(c.aspect));
        EXPECT_NEAR(frame.microseconds, 200000, 40000) << "a tenth into the two seconds";
        // A missing duration counts as 0, which fails the comparison instead of throwing.
        EXPECT_NEAR(frame.durationMicroseconds.value_or(0), 2000000, 100000);
    }
}

// A phone's portrait video is stored on its side with a turn to apply: the picture is turned as
// ffmpeg turns it when converting (the stored left half, white, at the bottom).
TEST_F(FrameGrab, TurnsAPhoneVideoUpright) {
    const QString stored = path(QStringLiteral("stored.mp4"));
    ASSERT_TRUE(clips::ffmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=black:size=160x120:rate=25:duration=1"), QStringLiteral("-vf"),
         QStringLiteral("drawbox=x=0:y=0:w=80:h=120:color=white:t=fill"),
         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("file:") + stored}));
    // The streams are copied, not encoded again: the stored frames stay 160x120 on their side and
    // only the turn is added beside them.
    const QString file = path(QStringLiteral("phone.mp4"));
    ASSERT_TRUE(
        clips::ffmpeg({QStringLiteral("-i"), QStringLiteral("file:") + stored, QStringLiteral("-c"),
                       QStringLiteral("copy"), QStringLiteral("-metadata:s:v:0"),
                       QStringLiteral("rotate=90"), QStringLiteral("file:") + file}));
    const ProbeFrame frame = frameOf(file);
    ASSERT_EQ(frame.result, ProbeFrame::Result::Picture);
    // Turned, 160x120 becomes 120x160, which shrinks by 0.8 to 96x128.
    ASSERT_EQ(PngTexts::sizeOf(frame.png), QSize(96, 128));
    EXPECT_EQ(frame.frameSize, QSize(160, 120)) << "the stored frame";
    const QByteArray gray = grayOf(frame);
    ASSERT_EQ(gray.size(), 96 * 128);
    // The edge between black and white falls at row 64. Rows 60 to 67 are left out, as scaling and
    // compression blend the two there.
    EXPECT_LT(meanOf(gray, 0, 96 * 60), 50);
    EXPECT_GT(meanOf(gray, 96 * 68, 96 * 128), 200);
    // The same check on ffmpeg's own picture, unscaled at 120x160 with its edge at row 80, shows
    // that both turn the same way; a turn in the wrong direction would swap the halves.
    const QByteArray ffmpegs = media::firstFrameGray(file, m_dir.path());
    ASSERT_EQ(ffmpegs.size(), 120 * 160);
    EXPECT_LT(meanOf(ffmpegs, 0, 120 * 75), 50);
    EXPECT_GT(meanOf(ffmpegs, 120 * 85, 120 * 160), 200);
}

// A clip that opens on black gives the first lit picture after it; a clip black all along
// still gives its black picture.
TEST_F(FrameGrab, PassesOverABlackOpening) {
    // The box blackens the whole picture until 0.6 s, so the usual tenth, 0.2 s, falls in the dark
    // and the first lit frame is number 15 at 25 a second.
    const QString fade = path(QStringLiteral("fade.mp4"));
    ASSERT_TRUE(clips::ffmpeg(
        testPattern(QStringLiteral("160x120"),
                    {QStringLiteral("-vf"),
                     QStringLiteral("drawbox=color=black:t=fill:enable='lt(t,0.6)'")}) +
        QStringList{QStringLiteral("file:") + fade}));
    const ProbeFrame lit = frameOf(fade);
    ASSERT_EQ(lit.result, ProbeFrame::Result::Picture);
    EXPECT_NEAR(lit.microseconds, 600000, 40000);
    EXPECT_GT(meanOf(grayOf(lit), 0, 128 * 96), 40);

    const QString black = path(QStringLiteral("black.mp4"));
    ASSERT_TRUE(clips::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("color=black:size=160x120:duration=1"),
                               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                               QStringLiteral("file:") + black}));
    EXPECT_EQ(frameOf(black).result, ProbeFrame::Result::Picture);
}

// Sound alone, a file that is no media, media whose pictures are destroyed, a missing file.
TEST_F(FrameGrab, SaysWhyThereIsNoPicture) {
    const QString sound = path(QStringLiteral("sound.m4a"));
    ASSERT_TRUE(clips::makeAudio(sound));
    const QString garbage = path(QStringLiteral("garbage.mp4"));
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray(4096, 'x'));
    g.close();
    // The clip's header intact, its pictures zeroed.
    const QString zeroed = path(QStringLiteral("zeroed.mp4"));
    ASSERT_TRUE(clips::makeClip(zeroed, 1.0, QStringLiteral("160x120"), false));
    QFile z(zeroed);
    ASSERT_TRUE(z.open(QIODevice::ReadWrite));
    QByteArray bytes = z.readAll();
    // An MP4 box is a four-byte size, a four-byte name, then its content; adding 4 steps over the
    // name to the first byte of content.
    const qsizetype data = bytes.indexOf("mdat") + 4;
    // The size field of moov starts four bytes before its name, so stopping eight before leaves
    // the whole box intact.
    const qsizetype header = bytes.indexOf("moov") - 8;
    // Also fails when moov is not found: -1 - 8 lies below any data position.
    ASSERT_LT(data, header) << "the picture data comes before the header";
    // Zeros of equal length keep every offset in the header valid.
    bytes.replace(data, header - data, QByteArray(header - data, '\0'));
    // Reading left the position at the end, where the write would append a second copy.
    z.seek(0);
    z.write(bytes);
    z.close();

    EXPECT_EQ(frameOf(sound).result, ProbeFrame::Result::NoVideo);
    EXPECT_EQ(frameOf(garbage).result, ProbeFrame::Result::Unreadable);
    EXPECT_EQ(frameOf(zeroed).result, ProbeFrame::Result::Undecodable);
    EXPECT_EQ(frameOf(path(QStringLiteral("gone.mp4"))).result, ProbeFrame::Result::Unreadable);
}

// The picture is taken at the wanted time and fits the wanted size.
TEST_F(FrameGrab, TakesTheWantedTimeAndSize) {
    const QString file = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(file, 2.0, QStringLiteral("320x240"), false));
    // One second differs from the default tenth of this clip, 0.2 s, so a request whose time was
    // ignored would fail.
    FrameRequest wanted;
    wanted.side = 256;
    wanted.microseconds = 1000000;
    const ProbeFrame frame = frameOf(file, wanted);
    ASSERT_EQ(frame.result, ProbeFrame::Result::Picture);
    EXPECT_EQ(PngTexts::sizeOf(frame.png), QSize(256, 192));
    EXPECT_NEAR(frame.microseconds, 1000000, 40000);
    EXPECT_EQ(grayOf(frame).size(), 256 * 192);
}
