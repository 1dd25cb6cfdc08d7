/*
 * Runs the preview of a conversion with a real encoder and measures the pictures it returns. A run
 * takes a source, a preset and a destination, works in the background and hands over one result
 * with the source picture, the output picture, a size estimate and the reason for a failure. The
 * main check encodes the same source with the batch's own command and compares both pictures pixel
 * by pixel. The others cover sound alone, a failing encoder, a program killed in the middle of a
 * preview, and the arithmetic of the estimate.
 */
#include "engine/EncoderCommand.h"
#include "preview/PreviewRun.h"
#include "probe/PngTexts.h"
#include "probe/VideoProbe.h"
#include "support/AppFixture.h"
#include "support/Clips.h"
#include "support/FakeEncoder.h"
#include "support/MediaCheck.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <cmath>

namespace {

// The longest side a preview picture may have, in pixels. A 16:9 output becomes 480x270; a smaller
// source keeps its size.
constexpr int kSide = 480;

// The stored frame of 720x576 is not 16:9 in itself. The aspect ratio stretches it for display, so
// the preview has to scale by that and not by the pixel counts.
Preset dvdWidescreen() {
    Preset p;
    p.name = QStringLiteral("DVD PAL 16:9 (720x576)");
    p.videoWidth = QStringLiteral("720");
    p.videoHeight = QStringLiteral("576");
    p.frameRate = QStringLiteral("25");
    p.videoBitrate = QStringLiteral("6000000");
    p.aspectRatio = QStringLiteral("16:9");
    p.audioBitrate = QStringLiteral("192000");
    p.channels = QStringLiteral("2");
    p.sampleRate = QStringLiteral("48000");
    p.videoCodec = QStringLiteral("mpeg2video");
    p.audioCodec = QStringLiteral("ac3");
    p.extension = QStringLiteral("mpg");
    return p;
}

class PreviewTest : public AppFixture {
  protected:
    QString worker() const { return Probe::probeWorkerPath(m_app.folders.encoderPath); }
    // Runs one preview to its end and returns the result. Without seconds, the estimate uses the
    // duration of the file. If nothing arrives within 60 seconds, the check fails and an empty
    // Preview comes back.
    Preview previewOf(const QString& input, const Preset& preset, const QString& destination,
                      std::optional<double> seconds = std::nullopt) {
        PreviewRun run(m_app.probes, m_app.folders.encoderPath, worker(), m_app.folders.tempFolder,
                       kSide);
        // Connected before start(), so the signal cannot be missed. The lambda below copies the
        // result during the same signal, so it is filled in when wait() returns.
        QSignalSpy finished(&run, &PreviewRun::finished);
        Preview preview;
        QObject::connect(&run, &PreviewRun::finished, [&](const Preview& p) { preview = p; });
        run.start(input, preset, destination, seconds);
        EXPECT_TRUE(run.isRunning());
        EXPECT_TRUE(finished.wait(60000));
        return preview;
    }
    // The picture in gray, row after row.
    QByteArray grayOf(const QByteArray& png) {
        // Every call writes the same file, so each picture has to be read before the next one is
        // stored.
        const QString file = path(QStringLiteral("picture.png"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(png);
        // Closing writes out the buffered bytes before the file is read by its name.
        out.close();
        return media::firstFrameGray(file, m_dir.path());
    }
    // Columns from the left and from the right that are black from top to bottom.
    static std::pair<int, int> barsOf(const QByteArray& gray, int width) {
        // One byte per pixel: 480 x 270 = 129600 bytes at a width of 480 give 270 rows.
        const int height = static_cast<int>(gray.size() / width);
        // A column is black when its mean is below 40 of 255. Judging by the mean lets compression
        // noise pass: one white pixel among 270 adds less than 1.
        const auto black = [&](int x) {
            double sum = 0;
            for (int y = 0; y < height; ++y)
                sum += static_cast<unsigned char>(gray.at(y * width + x));
            return sum / height < 40;
        };
        // The bound on the width ends both loops for a picture that is black all over, which then
        // counts its full width on each side.
        int left = 0;
        while (left < width && black(left))
            ++left;
        int right = 0;
        while (right < width && black(width - 1 - right))
            ++right;
        return {left, right};
    }
};

} // namespace

// What the preview shows is what the conversion makes: a 4:3 picture on a 16:9 frame gets the
// same bars in the preview as in the converted file.
TEST_F(PreviewTest, ShowsTheBarsTheConversionMakes) {
    const QString source = path(QStringLiteral("four by three.mp4"));
    // A white picture stands out clearly against the black bars, so their edges can be measured.
    ASSERT_TRUE(clips::makeWhiteClip(source, QStringLiteral("320x240")));
    const Preset preset = dvdWidescreen();
    const QString destination = QStringLiteral("DVD Player");

    const Preview preview = previewOf(source, preset, destination, 0.2);
    ASSERT_EQ(preview.source.result, ProbeFrame::Result::Picture) << preview.problem.toStdString();
    ASSERT_EQ(preview.output.result, ProbeFrame::Result::Picture) << preview.problem.toStdString();
    EXPECT_FALSE(preview.soundOnly);
    EXPECT_EQ(PngTexts::sizeOf(preview.source.png), QSize(320, 240)) << "never enlarged";
    EXPECT_EQ(preview.output.frameSize, QSize(720, 576));
    EXPECT_EQ(preview.output.displayAspect, QStringLiteral("16:9"));
    ASSERT_EQ(PngTexts::sizeOf(preview.output.png), QSize(480, 270));
    // 6192000 bits a second for 0.2 seconds, divided by 8, are 154800 bytes.
    EXPECT_EQ(preview.estimatedBytes, qint64((6000000 + 192000) * 0.2 / 8));

    // The batch's own command for the same file and preset.
    const QString converted = path(QStringLiteral("converted.mpg"));
    Preset batchPreset = preset;
    const EncoderCommand command = buildEncoderCommand(source, converted, batchPreset, destination);
    const media::ProgramRun run = media::runProgram(m_app.folders.encoderPath, command.arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    FrameRequest request;
    request.path = converted;
    // The same limit as in the preview, so both pictures come out at 480x270 and can be compared
    // pixel by pixel.
    request.side = kSide;
    const ProbeFrame made = askFrame(m_app.probes, worker(), request, QDeadlineTimer(60000));
    ASSERT_EQ(made.result, ProbeFrame::Result::Picture);
    ASSERT_EQ(PngTexts::sizeOf(made.png), QSize(480, 270));

    const QByteArray shown = grayOf(preview.output.png);
    const QByteArray written = grayOf(made.png);
    // Both sizes must be right before going on: the loop below runs over the one picture and reads
    // the other at the same positions.
    ASSERT_EQ(shown.size(), 480 * 270);
    ASSERT_EQ(written.size(), 480 * 270);
    const auto [shownLeft, shownRight] = barsOf(shown, 480);
    const auto [writtenLeft, writtenRight] = barsOf(written, 480);
    // At a height of 270 a 4:3 picture is 360 wide, which leaves (480 - 360) / 2 = 60 on each
    // side.
    EXPECT_NEAR(shownLeft, 60, 3) << "a 4:3 picture in a 16:9 frame: an eighth on each side";
    EXPECT_NEAR(shownLeft, writtenLeft, 1);
    EXPECT_NEAR(shownRight, writtenRight, 1);
    // The mean difference per pixel. Without the casts, a char that is signed would turn a gray of
    // 200 into -56.
    double difference = 0;
    for (qsizetype i = 0; i < shown.size(); ++i)
        difference += std::abs(static_cast<unsigned char>(shown.at(i)) -
                               static_cast<unsigned char>(written.at(i)));
    EXPECT_LT(difference / static_cast<double>(shown.size()), 4.0);
}

// A preset of sound alone shows the source and says so; nothing is encoded.
TEST_F(PreviewTest, APresetOfSoundAloneHasNoPicture) {
    const QString source = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(source));
    Preset mp3;
    mp3.audioBitrate = QStringLiteral("128k");
    mp3.audioCodec = QStringLiteral("libmp3lame");
    mp3.extension = QStringLiteral("mp3");
    mp3.isAudioOnly = true;
    const Preview preview = previewOf(source, mp3, QStringLiteral("MP3 Audio"), 10.0);
    EXPECT_EQ(preview.source.result, ProbeFrame::Result::Picture);
    EXPECT_TRUE(preview.soundOnly);
    // The same result as after a failed run; soundOnly is what tells the two apart.
    EXPECT_EQ(preview.output.result, ProbeFrame::Result::Unreadable);
    // "128k" is read as 128000 bits a second, and 10 seconds of it divided by 8 are 160000 bytes.
    EXPECT_EQ(preview.estimatedBytes, 160000);
}

// An encoder that refuses the options: the reason in its last line, no picture.
TEST_F(PreviewTest, AFailedEncoderRunIsTold) {
    const QString source = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(source));
    Preset broken = dvdWidescreen();
    // The rest of the preset stays valid, so the codec is the one thing the encoder can refuse.
    broken.videoCodec = QStringLiteral("no-such-codec");
    const Preview preview = previewOf(source, broken, QStringLiteral("DVD Player"));
    EXPECT_EQ(preview.output.result, ProbeFrame::Result::Unreadable);
    EXPECT_FALSE(preview.problem.isEmpty());
    // The estimate needs no encoding, so it is there despite the failure: 6192000 x 1.0 / 8 =
    // 774000 bytes.
    EXPECT_EQ(preview.estimatedBytes, qint64((6000000 + 192000) * 1.0 / 8))
        << "the file's duration";
}

// A program killed outright while its preview encodes: the preview's encoder dies with it, and
// the preview's folder goes at the next start.
TEST_F(PreviewTest, NothingOfAPreviewOutlivesAKilledProgram) {
    const QString source = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(source));
    const QString marks = path(QStringLiteral("encoders"));
    const QString temp = path(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(marks));
    ASSERT_TRUE(QDir().mkpath(temp));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The fake encoder takes its steps from this variable, one item to a line. It leaves a file
    // named after its process number in the marks folder, then sleeps, so it does not end by
    // itself while the test looks.
    environment.insert(QStringLiteral("QUORVANE_FAKE_CONVERT"),
                       QStringLiteral("mark-in\n") + marks + QStringLiteral("\nsleep\n60000"));
    // Both runs of the helper share this state folder. The second one is told no preview folder,
    // only "clean" and this environment.
    environment.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUORVANE_PREVIEW_HELPER),
                  {QStringLiteral("preview"), fakeEncoder::path(), worker(), temp, source});
    ASSERT_TRUE(program.waitForStarted());
    const QDeadlineTimer patience(60000);
    // Waits for the encoder's mark. waitForFinished(50) serves as the pause and also notices a
    // helper that ends early, so the loop does not sit out the full minute then.
    while (QDir(marks).isEmpty() && program.state() == QProcess::Running && !patience.hasExpired())
        program.waitForFinished(50);
    const QStringList encoders = QDir(marks).entryList(QDir::Files);
    // The encoder must be running and its folder present before the kill, or the checks afterwards
    // would pass without proving anything.
    ASSERT_EQ(encoders.size(), 1) << program.readAllStandardError().toStdString();
    const QStringList folders = {QStringLiteral("preview-*")};
    EXPECT_EQ(QDir(temp).entryList(folders, QDir::Dirs).size(), 1);
    // On Unix this is SIGKILL: the program gets no chance to stop its encoder or remove its
    // folder.
    program.kill();
    program.waitForFinished();

    // Gone, or a zombie waiting for whoever took it over to collect it.
    const QString stat = QStringLiteral("/proc/") + encoders.first() + QStringLiteral("/stat");
    // The state letter follows the program's name, which stands in brackets and may itself hold
    // blanks or brackets. The search therefore starts from the last ')': in "12 (a b) Z 1" the
    // letter is two places on. A missing file means the process is gone.
    auto running = [&stat] {
        QFile file(stat);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = file.readAll();
        return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
    };
    // The encoder ends on its own time after the kill, so its state is polled for up to 20
    // seconds.
    const QDeadlineTimer end(20000);
    while (running() && !end.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(running()) << "the preview's encoder outlived its program";

    QProcess next;
    next.setProcessEnvironment(environment);
    next.start(QStringLiteral(QUORVANE_PREVIEW_HELPER), {QStringLiteral("clean")});
    ASSERT_TRUE(next.waitForFinished(60000));
    EXPECT_EQ(next.exitCode(), 0);
    // The helper prints 1, matching the single folder seen before the kill, and the folder is then
    // looked for on disk as well.
    EXPECT_EQ(next.readAllStandardOutput().trimmed(), "1");
    EXPECT_TRUE(QDir(temp).entryList(folders, QDir::Dirs).isEmpty());
}

TEST(PreviewEstimate, ComesFromTheBitRatesOrNotAtAll) {
    Preset p;
    p.videoBitrate = QStringLiteral("1300k");
    p.audioBitrate = QStringLiteral("128000");
    // Eight seconds cancel the division by 8, so the bytes equal the sum of the bit rates,
    // 1428000. The suffix k stands for 1000.
    EXPECT_EQ(estimatedOutputBytes(p, false, 8.0), (1300000 + 128000));
    EXPECT_EQ(estimatedOutputBytes(p, true, 8.0), 128000);
    // Without sound only the video rate counts, although the audio rate is still set in the
    // preset.
    p.disableAudio = true;
    EXPECT_EQ(estimatedOutputBytes(p, false, 8.0), 1300000);
    // "Keep Original" is no number to reckon with, and an unknown duration leaves nothing to
    // multiply. Both give an empty result instead of 0.
    p.videoBitrate = QStringLiteral("Keep Original");
    EXPECT_FALSE(estimatedOutputBytes(p, false, 8.0));
    EXPECT_FALSE(estimatedOutputBytes(p, true, std::nullopt));
}
