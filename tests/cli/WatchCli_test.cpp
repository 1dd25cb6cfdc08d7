// quorvane-cli --watch FOLDER: every video file that arrives is converted once its writing has
// ended, once across runs, never its own outputs, and a signal ends it without a half-written
// file. Real FFmpeg, except where the encoder must be caught mid-file.
#include "support/CliProgramFolder.h"
#include "support/Clips.h"
#include "support/FakeEncoder.h"
#include "support/MediaCheck.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

// A watcher of the test's own: short steady time and rescan interval, its output kept.
class Watcher {
  public:
    Watcher(const CliProgramFolder& program, const QString& folder, const QString& output) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORVANE_WATCH_STEADY_SECONDS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QUORVANE_WATCH_RESCAN_SECONDS"), QStringLiteral("0.5"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels); // it writes to stderr alone
        m_process.start(program.cli(),
                        {QStringLiteral("--watch"), folder, QStringLiteral("--destination"),
                         QStringLiteral("Test Player"), QStringLiteral("--preset"),
                         QStringLiteral("Small"), QStringLiteral("--output"), output});
        m_process.waitForStarted();
    }
    ~Watcher() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Its standard error so far.
    const QByteArray& err() {
        // What it wrote so far, read from the pipe now: no event loop runs meanwhile.
        while (m_process.state() == QProcess::Running && m_process.waitForReadyRead(0)) {
        }
        m_err += m_process.readAll();
        return m_err;
    }
    qsizetype count(const char* text) { return err().count(text); }
    // Waits until its standard error holds text count times; false when it did not in time.
    bool waitFor(const char* text, qsizetype times = 1) {
        const QDeadlineTimer patience(120000);
        while (count(text) < times && m_process.state() == QProcess::Running &&
               !patience.hasExpired())
            m_process.waitForReadyRead(100);
        return count(text) >= times;
    }
    // Sends signal and waits for the end; its exit status, or -1 when it did not end.
    int end(int signal = SIGTERM) {
        ::kill(static_cast<pid_t>(m_process.processId()), signal);
        if (!m_process.waitForFinished(60000) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        err();
        return m_process.exitCode();
    }
    QProcess& process() { return m_process; }

  private:
    QProcess m_process;
    QByteArray m_err;
};

QStringList videosIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.mp4")}, QDir::Files, QDir::Name);
}

// Lets time pass with the watcher's output read meanwhile: long enough for a file it wrongly
// took to settle (steady time) and be found (rescan) several times over.
void letSettle(Watcher& watcher) {
    QThread::msleep(3000);
    watcher.err();
}

class Watch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(in()));
        QDir(TestHome::home() + QStringLiteral("/.local/state/Quorvane/watch")).removeRecursively();
    }
    void TearDown() override { fakeEncoder::clearScripts(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString in() const { return path(QStringLiteral("in")); }

    QTemporaryDir m_dir;
};

} // namespace

// A copy that pauses for longer than the steady time while the file is still open is not a
// file that has settled: it is converted whole, once, after the copy has closed it.
TEST_F(Watch, AFileCopiedInSlowlyIsConvertedOnlyOnceComplete) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString source = path(QStringLiteral("source.mp4"));
    ASSERT_TRUE(clips::makeClip(source, 2.0));
    QFile sourceFile(source);
    ASSERT_TRUE(sourceFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = sourceFile.readAll();
    const QString out = path(QStringLiteral("out"));

    // A file there at the start, converted once the watcher watches: what arrives from then on
    // is reported as it is written.
    ASSERT_TRUE(QFile::copy(clips::sharedClip(), in() + QStringLiteral("/first.mkv")));
    Watcher watcher(program, in(), out);
    ASSERT_TRUE(watcher.waitFor("All files converted.")) << watcher.err().toStdString();
    QFile copy(in() + QStringLiteral("/arriving.mp4"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    const qsizetype piece = bytes.size() / 3 + 1;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        ASSERT_EQ(copy.write(bytes.mid(at, piece)), std::min(piece, bytes.size() - at));
        ASSERT_TRUE(copy.flush());
        QThread::msleep(2500); // longer than the steady time
        // Not even looked at yet: a probe of the part written would have been told.
        EXPECT_FALSE(watcher.err().contains("arriving.mp4")) << watcher.err().toStdString();
    }
    copy.close();

    ASSERT_TRUE(watcher.waitFor("All files converted.", 2)) << watcher.err().toStdString();
    letSettle(watcher);
    EXPECT_EQ(watcher.end(), 128 + SIGTERM);
    EXPECT_EQ(watcher.count("Converting arriving.mp4 ... Done."), 1) << watcher.err().toStdString();
    EXPECT_EQ(watcher.count("arriving.mp4"), 1) << watcher.err().toStdString();
    ASSERT_EQ(videosIn(out),
              (QStringList{QStringLiteral("arriving.mp4"), QStringLiteral("first.mp4")}));
    const media::Inspection converted = media::inspect(out + QStringLiteral("/arriving.mp4"));
    const media::Inspection original = media::inspect(source);
    ASSERT_TRUE(converted.readable && converted.first("video") && original.first("video"));
    EXPECT_EQ(converted.first("video")->decodedFrames, original.first("video")->decodedFrames);
}

// Each file once across a restart, and never a file the watcher wrote: with its output folder
// inside the watched folder and with the watched folder itself as the output folder.
TEST_F(Watch, EachFileIsConvertedOnceAcrossARestartAndNeverItsOwnOutputs) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = clips::sharedClip();
    const struct {
        const char* name;
        QString output;
    } cases[] = {
        {"output folder inside", in() + QStringLiteral("/converted")},
        {"output folder is the watched one", in()},
    };
    for (const auto& c : cases) {
        QDir(in()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(in()));
        for (const char* name : {"one.mkv", "two.mkv"})
            ASSERT_TRUE(QFile::copy(clip, in() + u'/' + QString::fromLatin1(name)));
        {
            Watcher watcher(program, in(), c.output);
            ASSERT_TRUE(watcher.waitFor("Done.", 2)) << c.name << watcher.err().toStdString();
            letSettle(watcher);
            EXPECT_EQ(watcher.end(), 128 + SIGTERM) << c.name;
            EXPECT_EQ(watcher.count("Converting"), 2) << c.name << watcher.err().toStdString();
        }
        {
            Watcher watcher(program, in(), c.output);
            // Moved in whole, as a finished download is.
            const QString staged = path(QStringLiteral("three.mkv"));
            ASSERT_TRUE(QFile::copy(clip, staged));
            ASSERT_TRUE(QFile::rename(staged, in() + QStringLiteral("/three.mkv")));
            ASSERT_TRUE(watcher.waitFor("Done.")) << c.name << watcher.err().toStdString();
            letSettle(watcher);
            EXPECT_EQ(watcher.end(), 128 + SIGTERM) << c.name;
            EXPECT_EQ(watcher.count("Converting"), 1) << c.name << watcher.err().toStdString();
            EXPECT_EQ(watcher.count("Converting three.mkv ... Done."), 1) << c.name;
        }
        EXPECT_EQ(videosIn(c.output),
                  (QStringList{QStringLiteral("one.mp4"), QStringLiteral("three.mp4"),
                               QStringLiteral("two.mp4")}))
            << c.name;
    }
    // The names of the user's files are the user's alone.
    struct stat status {};
    ASSERT_EQ(
        ::stat(QFile::encodeName(TestHome::home() + QStringLiteral("/.local/state/Quorvane/watch"))
                   .constData(),
               &status),
        0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// A watcher killed outright, its record's last line cut short by the crash: the next run reads
// what was whole, converts nothing twice and writes on from a line of its own.
TEST_F(Watch, ARecordCutShortByACrashStillHoldsWhatWasWhole) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = clips::sharedClip();
    ASSERT_TRUE(QFile::copy(clip, in() + QStringLiteral("/one.mkv")));
    // Its outputs beside its inputs: a lost line of them would make an output an input.
    const QString out = in();
    {
        Watcher watcher(program, in(), out);
        ASSERT_TRUE(watcher.waitFor("Done.")) << watcher.err().toStdString();
        EXPECT_EQ(watcher.end(SIGKILL), -1);
    }
    const QString records = TestHome::home() + QStringLiteral("/.local/state/Quorvane/watch");
    const QStringList found = QDir(records).entryList({QStringLiteral("*.record")}, QDir::Files);
    ASSERT_EQ(found.size(), 1);
    {
        QFile record(records + u'/' + found.first());
        ASSERT_TRUE(record.open(QIODevice::Append));
        record.write("converted\t123"); // no line break: the crash came mid-line
    }
    ASSERT_TRUE(QFile::copy(clip, in() + QStringLiteral("/two.mkv")));
    {
        Watcher watcher(program, in(), out);
        ASSERT_TRUE(watcher.waitFor("Done.")) << watcher.err().toStdString();
        letSettle(watcher);
        EXPECT_EQ(watcher.end(), 128 + SIGTERM);
        EXPECT_EQ(watcher.count("Converting"), 1) << watcher.err().toStdString();
        EXPECT_EQ(watcher.count("Converting two.mkv ... Done."), 1);
    }
    {
        Watcher watcher(program, in(), out);
        letSettle(watcher);
        EXPECT_EQ(watcher.end(), 128 + SIGTERM);
        EXPECT_EQ(watcher.count("Converting"), 0) << watcher.err().toStdString();
    }
    EXPECT_EQ(videosIn(out), (QStringList{QStringLiteral("one.mp4"), QStringLiteral("two.mp4")}));
}

// Two watchers of one folder into one output folder would convert each file twice: the second
// refuses to start.
TEST_F(Watch, ASecondWatcherOfTheSameFoldersRefusesToStart) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    ASSERT_TRUE(QFile::copy(clips::sharedClip(), in() + QStringLiteral("/one.mkv")));
    const QString out = path(QStringLiteral("out"));
    Watcher first(program, in(), out);
    ASSERT_TRUE(first.waitFor("Done.")) << first.err().toStdString();
    Watcher second(program, in(), out);
    ASSERT_TRUE(second.process().waitForFinished(60000));
    EXPECT_EQ(second.process().exitCode(), 2);
    EXPECT_TRUE(second.err().contains("is already watched into")) << second.err().toStdString();
    EXPECT_EQ(first.end(), 128 + SIGTERM);
    EXPECT_EQ(videosIn(out), QStringList{QStringLiteral("one.mp4")});
}

// A file that fails is not tried again until it changes.
TEST_F(Watch, AFailedFileIsRetriedOnlyOnceItChanges) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString broken = in() + QStringLiteral("/broken.mp4");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a video");
    }
    const QString out = path(QStringLiteral("out"));
    Watcher watcher(program, in(), out);
    ASSERT_TRUE(watcher.waitFor("broken.mp4")) << watcher.err().toStdString();
    letSettle(watcher);
    EXPECT_EQ(watcher.count("broken.mp4"), 1) << watcher.err().toStdString();

    // Replaced by a video: a new version, converted.
    QFile::remove(broken);
    ASSERT_TRUE(QFile::copy(clips::sharedClip(), broken));
    ASSERT_TRUE(watcher.waitFor("Converting broken.mp4 ... Done.")) << watcher.err().toStdString();
    EXPECT_EQ(watcher.end(), 128 + SIGTERM);
    EXPECT_EQ(videosIn(out), QStringList{QStringLiteral("broken.mp4")});
}

// SIGTERM or Ctrl+C stop the running encoder and leave no half-written file; the file is
// converted on the next run.
TEST_F(Watch, ASignalEndsItCleanlyMidFile) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(
        {QStringLiteral("out"), QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n  Stream "
                                               "#0:0: Video: h264, yuv420p, 160x120\\n")});
    QFile(in() + QStringLiteral("/a.avi")).open(QIODevice::WriteOnly);
    const QString out = path(QStringLiteral("out"));
    for (const int signal : {SIGTERM, SIGINT}) {
        const QString marker = path(QStringLiteral("encoder running %1").arg(signal));
        fakeEncoder::setConvertScript(
            {QStringLiteral("out"), QStringLiteral("frame=  1 time=0.50 x\\r"),
             QStringLiteral("mark"), marker, QStringLiteral("sleep"), QStringLiteral("60000")});
        Watcher watcher(program, in(), out);
        const QDeadlineTimer patience(60000);
        while (!QFileInfo(marker).size() && !patience.hasExpired() &&
               watcher.process().state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(QFileInfo(marker).size() > 0) << watcher.err().toStdString();
        QFile markerFile(marker);
        ASSERT_TRUE(markerFile.open(QIODevice::ReadOnly));
        const qint64 encoder = markerFile.readAll().toLongLong();

        EXPECT_EQ(watcher.end(signal), 128 + signal) << watcher.err().toStdString();
        EXPECT_EQ(watcher.count("Converting a.avi ... Aborted."), 1) << watcher.err().toStdString();
        // Nothing half-written: the staged output went with the encoder.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("log.txt")})
            << signal;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(encoder));
        EXPECT_TRUE(!commandLine.open(QIODevice::ReadOnly) || commandLine.readAll().isEmpty())
            << signal;
    }
}
