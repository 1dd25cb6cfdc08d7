/*
 * Runs the real probe worker on clips made for each test and checks its answers against known
 * values and against what ffmpeg prints. Requests take two ways: ask() goes straight to the
 * service and shows the raw record, while probeFile() gives the VideoInfo made for the
 * application. A worker outlives its request and is used again, so the tests share state through
 * the service, and the fixture ends idle workers before each test. The later tests watch worker
 * processes through /proc, which ties them to Linux.
 */
#include "engine/Conversion.h"
#include "engine/EncoderReport.h"
#include "engine/FailureReason.h"
#include "probe/ProbeService.h"
#include "probe/VideoProbe.h"
#include "support/AppFixture.h"
#include "support/Clips.h"
#include "support/ProbeTextReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <future>
#include <set>
#include <sys/types.h>
#include <unistd.h>

namespace {

class ProbeWorker : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Each test counts the workers it started itself.
        m_app.probes.endIdleWorkers();
    }
    // The directory macro has to expand to a string literal, because it is joined with "/probe" at
    // compile time. The program's name is also what runningWorkers() looks for, so the two must
    // change together.
    static QString worker() { return QStringLiteral(QUORVANE_PROGRAM_DIR "/probe"); }
    // The deadline starts to run when the request is made, so the limit also covers the time the
    // service takes to start a worker.
    ProbeAnswer ask(const QString& file, bool withText = true,
                    std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        return m_app.probes.ask(worker(), ProbeRequest{file, withText}, QDeadlineTimer(limit));
    }
    // Runs ffmpeg (the program the libraries came with) and returns what it printed.
    static QString ffmpegSays(const QStringList& arguments) {
        QProcess ffmpeg;
        // ffmpeg writes its description to standard error, so both channels are merged to catch it
        // in the order it was printed.
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
        // Also false when ffmpeg could not be started. The exit code is left alone, because ffmpeg
        // reports failure whenever it is given an input and no output.
        if (!ffmpeg.waitForFinished(60000))
            return {};
        return QString::fromUtf8(ffmpeg.readAll());
    }
    static bool ffmpegMakes(const QStringList& arguments) {
        QProcess ffmpeg;
        // -y overwrites without asking and -nostdin keeps ffmpeg off the test's input, so it can't
        // stop at a question until the time runs out.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"),
                                 QStringLiteral("error"), QStringLiteral("-y")} +
                         arguments);
        return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
    }
};

// The probe workers this process has started and that still run.
std::set<pid_t> runningWorkers() {
    // Linux lists a child under the thread that forked it, so every thread of this process is
    // searched, not just the one running the test.
    std::set<pid_t> workers;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        // A thread can end between the listing and this open; its entry is then simply passed
        // over.
        if (!children.open(QIODevice::ReadOnly))
            continue;
        // The ids are separated by spaces with one after the last, so the split leaves an empty
        // piece, which the check below drops.
        for (const QByteArray& id : children.readAll().split(' ')) {
            // comm ends in a line break, hence the trimming. A child that has been forked but has
            // not yet started its program still bears the parent's name and is not counted; one
            // that has ended keeps its entry until it is collected.
            QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(id.trimmed())));
            if (!id.trimmed().isEmpty() && name.open(QIODevice::ReadOnly) &&
                name.readAll().trimmed() == "probe")
                workers.insert(static_cast<pid_t>(id.trimmed().toLongLong()));
        }
    }
    return workers;
}

// FFmpeg's text with the addresses of its objects masked.
QString masked(QString text) {
    // Addresses differ from run to run, so "[avi @ 0x55d0]" becomes "[avi @ 0x]" on both sides
    // before texts are compared.
    static const QRegularExpression address(QStringLiteral("@ 0x[0-9a-f]+"));
    return text.replace(address, QStringLiteral("@ 0x"));
}

} // namespace

TEST_F(ProbeWorker, ReportsTheStreamsOfAClip) {
    const QString clip = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 2.0, QStringLiteral("320x240")));
    const QString rotated = path(QStringLiteral("rotated.mp4"));
    // The streams are copied, not encoded again, so the turned clip differs by its rotation tag
    // and not by its picture.
    ASSERT_TRUE(
        ffmpegMakes({QStringLiteral("-i"), clip, QStringLiteral("-c"), QStringLiteral("copy"),
                     QStringLiteral("-metadata:s:v:0"), QStringLiteral("rotate=90"), rotated}));

    const ProbeAnswer answer = ask(clip);
    ASSERT_EQ(answer.outcome, ProbeAnswer::Outcome::Answered) << answer.problem.toStdString();
    const ProbeRecord& r = answer.record;
    EXPECT_EQ(r.result, ProbeRecord::Result::Ok);
    // Whole hundredths of a second: 2000000 / 10000 is 200, and anything up to 2009999
    // microseconds still passes. A missing duration counts as 0 and fails.
    EXPECT_EQ(r.durationMicroseconds.value_or(0) / 10000, 200);
    EXPECT_EQ(r.bytes, QFileInfo(clip).size());
    // Has to end the test on failure, since the streams are taken by index below.
    ASSERT_EQ(r.streams.size(), 2);
    const ProbeStream& video = r.streams.at(0);
    EXPECT_EQ(video.type, QStringLiteral("video"));
    EXPECT_EQ(video.codec, QStringLiteral("h264"));
    EXPECT_FALSE(video.pixelFormat.isEmpty());
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 240);
    EXPECT_EQ(video.sampleAspect, QStringLiteral("1:1"));
    // Follows from the size and the square pixels: 320 / 240 is 4:3.
    EXPECT_EQ(video.displayAspect, QStringLiteral("4:3"));
    EXPECT_EQ(video.rotation, 0.0);
    const ProbeStream& audio = r.streams.at(1);
    EXPECT_EQ(audio.type, QStringLiteral("audio"));
    EXPECT_EQ(audio.codec, QStringLiteral("aac"));
    EXPECT_GT(audio.channels, 0);
    EXPECT_GT(audio.sampleRate, 0);
    EXPECT_TRUE(r.text.contains(QStringLiteral("Input #0, mov,mp4")));

    const ProbeAnswer turned = ask(rotated, false);
    ASSERT_EQ(turned.outcome, ProbeAnswer::Outcome::Answered);
    ASSERT_NE(turned.record.firstOf(QStringLiteral("video")), nullptr);
    // Only the amount of the turn is checked, as its sign depends on the direction in which the
    // angle is counted.
    EXPECT_EQ(std::abs(turned.record.firstOf(QStringLiteral("video"))->rotation), 90.0);
    EXPECT_TRUE(turned.record.text.isEmpty()) << "no description was asked for";
}

// The video information window shows what `ffmpeg -i` said before the worker: the same text,
// but for ffmpeg's banner and its closing complaint about the missing output.
TEST_F(ProbeWorker, DescribesAFileAsFfmpegDoes) {
    const QString clip = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0));
    const QString mono = path(QStringLiteral("mono.wav")); // ffmpeg guesses its layout
    ASSERT_TRUE(ffmpegMakes({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("sine=duration=1"), QStringLiteral("-ac"),
                             QStringLiteral("1"), mono}));
    const QString ts = path(QStringLiteral("two programs.ts"));
    // Mapping the clip twice gives four streams, 0 to 3, which the two -program options share out
    // in pairs. This brings ffmpeg's listing by program into the comparison.
    ASSERT_TRUE(ffmpegMakes({QStringLiteral("-i"), clip, QStringLiteral("-map"),
                             QStringLiteral("0"), QStringLiteral("-map"), QStringLiteral("0"),
                             QStringLiteral("-c"), QStringLiteral("copy"),
                             QStringLiteral("-program"), QStringLiteral("st=0:st=1"),
                             QStringLiteral("-program"), QStringLiteral("st=2:st=3"), ts}));
    QFile junk(path(QStringLiteral("junk.avi")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'Z'));
    junk.close();
    const QString raw = path(QStringLiteral("headerless.h264")); // repeats its complaints
    {
        QFile source(clip);
        QFile target(raw);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly));
        // Dropping the first 20000 bytes takes the start of the file away, so the reader meets
        // data without its beginning. The block closes both files, which writes out the rest
        // before anything reads them.
        target.write(source.readAll().mid(20000));
    }

    for (const QString& file : {clip, mono, ts, junk.fileName(), raw}) {
        // With the prefix ffmpeg takes the rest as a plain file name, even if it holds a colon.
        // The prefix also appears in the printed "from" line, so the worker's text must carry it
        // too.
        const QString url = QStringLiteral("file:") + file;
        QString expected = ffmpegSays({QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                                       QStringLiteral("-i"), url});
        // Removes nothing for a file that ffmpeg couldn't open, because it stops before it gets to
        // this complaint.
        expected.remove(QStringLiteral("At least one output file must be specified\n"));
        const VideoInfoPtr info = probeFile(file);
        EXPECT_EQ(masked(info->rawInfo).toStdString(), masked(expected).toStdString())
            << file.toStdString();
    }
}

TEST_F(ProbeWorker, GivesTheRecordThatTheEncodersDescriptionGave) {
    const QString clip = path(QStringLiteral("clip.mkv"));
    ASSERT_TRUE(clips::makeClip(clip, 1.5, QStringLiteral("176x144")));
    const QString tone = path(QStringLiteral("tone.m4a"));
    ASSERT_TRUE(clips::makeAudio(tone));
    for (const QString& file : {clip, tone}) {
        QProcess encode;
        encode.setProcessChannelMode(QProcess::MergedChannels);
        // Uses the encoder the application is set up with, not the ffmpeg found on the search
        // path. It gets no output file, so its exit code says nothing and isn't checked.
        encode.start(m_app.folders.encoderPath, {QStringLiteral("-i"), file});
        ASSERT_TRUE(encode.waitForFinished(60000));
        const ProbeFindings said = readProbeText(QString::fromUtf8(encode.readAll()), file);
        const VideoInfoPtr info = probeFile(file);
        EXPECT_EQ(info->isValid, !said.unusable);
        // These are compared as found, so a value missing from the encoder's text must be missing
        // from the worker's record too.
        EXPECT_EQ(info->duration, said.duration);
        EXPECT_EQ(info->videoWidth, said.width);
        EXPECT_EQ(info->videoHeight, said.height);
        EXPECT_EQ(info->videoCodec, said.videoCodec);
        EXPECT_EQ(info->audioCodec, said.audioCodec);
    }
}

// Only local files: a protocol name, in the file's name or in a playlist, opens nothing.
TEST_F(ProbeWorker, OpensLocalFilesOnly) {
    const QString clip = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip, 1.0));
    const QString part = QStringLiteral("file:") + clip;
    // Given as file names, these are expected to be Missing: the whole string is looked up as a
    // local path, and no such file exists. The worker itself must still answer properly.
    const struct {
        QString path;
        ProbeRecord::Result result;
    } names[] = {
        {QStringLiteral("concat:") + clip + u'|' + clip, ProbeRecord::Result::Missing},
        {QStringLiteral("subfile,,start,0,end,0,,:") + clip, ProbeRecord::Result::Missing},
        {QStringLiteral("http://127.0.0.1:9/clip.mp4"), ProbeRecord::Result::Missing},
    };
    for (const auto& n : names) {
        const ProbeAnswer answer = ask(n.path);
        ASSERT_EQ(answer.outcome, ProbeAnswer::Outcome::Answered) << n.path.toStdString();
        EXPECT_EQ(answer.record.result, n.result) << n.path.toStdString();
    }
    // The same kinds of name as playlist entries. The playlist is a real local file, so here the
    // refusal shows up as an unreadable format and not as a missing file.
    for (const QString& entry : {QStringLiteral("concat:") + clip + u'|' + clip,
                                 QStringLiteral("http://127.0.0.1:9/part.ts"),
                                 QStringLiteral("subfile,,start,0,end,0,,:") + clip}) {
        const QString playlist = path(QStringLiteral("list.m3u8"));
        QFile list(playlist);
        // Each entry reuses the same playlist file, so the previous contents have to go first.
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + entry.toUtf8() +
                   "\n#EXT-X-ENDLIST\n");
        // Closing writes out what is still buffered; the worker is another process and sees only
        // what has reached the file.
        list.close();
        const VideoInfoPtr info = probeFile(playlist);
        EXPECT_FALSE(info->isValid) << entry.toStdString();
        EXPECT_EQ(info->errorText, QStringLiteral("Unsupported file format or the file is corrupted."))
            << entry.toStdString();
    }
}

TEST_F(ProbeWorker, AnEndlessSourceIsRejectedAtTheLimitAndTheWorkerReplaced) {
    const QString clip = clips::sharedClip();
    // Starts the one worker that should be idle afterwards; its pid is what the replacement is
    // compared with at the end.
    ASSERT_TRUE(probeFile(clip)->isValid);
    const std::set<pid_t> before = runningWorkers();
    ASSERT_EQ(before.size(), 1u);

    // Set only after the first probe, so starting the worker and reading the good clip are not
    // held to the short limit.
    m_probeTimeLimit = std::chrono::milliseconds(1500);
    const QString playlist = clips::makeEndlessSource(m_dir.path(), QStringLiteral("endless"));
    ASSERT_FALSE(playlist.isEmpty());
    QElapsedTimer took;
    took.start();
    const VideoInfoPtr endless = probeFile(playlist);
    // Well above the 1.5 s limit to allow for a slow machine, yet low enough to show that the
    // probe did not wait for the source.
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_FALSE(endless->isValid);
    // The number is written in the system's locale, as "1.5" or "1,5", so the expected text is
    // built the same way instead of being spelled out.
    EXPECT_EQ(endless->errorText, QStringLiteral("The file could not be read within %1 seconds.")
                                   .arg(QLocale::system().toString(1.5, 'g', 6)));
    EXPECT_TRUE(runningWorkers().empty()) << "the stuck worker was ended";

    const VideoInfoPtr next = probeFile(clip);
    EXPECT_TRUE(next->isValid) << next->errorText.toStdString();
    const std::set<pid_t> after = runningWorkers();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(*after.begin(), *before.begin());
}

TEST_F(ProbeWorker, AWorkerKilledMidRequestRejectsTheFileAndIsStartedAgain) {
    const QString playlist = clips::makeEndlessSource(m_dir.path(), QStringLiteral("endless"));
    ASSERT_FALSE(playlist.isEmpty());
    // The probe blocks its caller, so it runs on a thread of its own while this one looks for the
    // worker. If the test ends early, the future's destructor still waits for the probe to return.
    auto probing = std::async(std::launch::async, [&] { return probeFile(playlist); });
    std::set<pid_t> workers;
    // Waits up to 500 times 20 ms, so 10 s. Idle workers were ended in SetUp, so the worker found
    // here is the one serving this request.
    for (int i = 0; i < 500 && workers.empty(); ++i) {
        QThread::msleep(20);
        workers = runningWorkers();
    }
    ASSERT_EQ(workers.size(), 1u);
    QThread::msleep(300); // well inside its request
    ::kill(*workers.begin(), SIGKILL);
    const VideoInfoPtr killed = probing.get();
    EXPECT_FALSE(killed->isValid);
    // strsignal gives the platform's wording for the signal, so the expected text doesn't depend
    // on one C library's phrasing.
    EXPECT_EQ(killed->errorText,
              QStringLiteral("The probe ended while reading the file (signal %1 (%2)).")
                  .arg(SIGKILL)
                  .arg(QString::fromLocal8Bit(::strsignal(SIGKILL))));
    EXPECT_TRUE(probeFile(clips::sharedClip())->isValid);
}

// The check before "Done.": a whole output passes, one cut short does not.
TEST_F(ProbeWorker, TheOutputCheckTellsAWholeOutputFromACutOne) {
    const QString source = path(QStringLiteral("source.mp4"));
    ASSERT_TRUE(clips::makeClip(source, 3.0));
    const VideoInfoPtr sourceInfo = probeFile(source);
    const QString whole = path(QStringLiteral("whole.mp4"));
    ASSERT_TRUE(QFile::copy(source, whole));
    const QString cut = path(QStringLiteral("cut.mp4"));
    {
        QFile in(source);
        QFile out(cut);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        // Keeps the first half of the bytes. QFile::size() is the size of the whole file, so
        // having read it to the end doesn't change the result.
        out.write(in.readAll().left(in.size() / 2));
    }
    EncoderReport report;
    // With a normal exit reported, the two verdicts below can differ only through what the probe
    // found in each file.
    report.exitedNormally = true;

    const VideoInfoPtr good = Probe::probeWrittenFile(whole, probeSettings(), nullptr);
    EXPECT_TRUE(good->isValid);
    EXPECT_EQ(good->durationText(), QStringLiteral("00:00:03"));
    // A check of written output carries no description, unlike probeFile(), whose rawInfo is
    // compared with ffmpeg's text above.
    EXPECT_TRUE(good->rawInfo.isEmpty());
    EXPECT_EQ(FailureReason::outputRejected(*sourceInfo, *good, report), QString());

    const VideoInfoPtr bad = Probe::probeWrittenFile(cut, probeSettings(), nullptr);
    EXPECT_FALSE(bad->isValid);
    EXPECT_EQ(FailureReason::outputRejected(*sourceInfo, *bad, report),
              QStringLiteral("The output is not playable."));
}
