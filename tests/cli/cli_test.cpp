#include "base/IniDocument.h"
#include "support/CliProgramFolder.h"
#include "support/Clips.h"
#include "support/FakeEncoder.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

QString configFile() {
    return TestHome::configHome() + QStringLiteral("/Quorvane/config.ini");
}

QString runCount() {
    return IniDocument::load(configFile())
        .value(QStringLiteral("GUI"), QStringLiteral("RunCount"))
        .value_or(QStringLiteral("none"));
}

QByteArray lines(std::initializer_list<const char*> items) {
    QByteArray text;
    for (const char* item : items)
        text += QByteArray(item) + '\n';
    return text;
}

class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile::remove(configFile());
    }
    void TearDown() override { fakeEncoder::clearScripts(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(Cli, ListsEveryPresetOfEveryDestination) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const auto r = program.run({QStringLiteral("--list")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, lines({"Test Player\tSmall", "Test Audio\tVoice"}));
}

TEST_F(Cli, ListsSavedPresetsAfterTheShippedOnes) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString library = TestHome::configHome() + QStringLiteral("/Quorvane/Presets");
    ASSERT_TRUE(QDir().mkpath(library));
    QFile saved(library + QStringLiteral("/test-player.xml"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write("<ProfileSet><acodec>aac</acodec><vcodec>mpeg4</vcodec><ext>mp4</ext>"
                "<Profile><Name>Mine</Name></Profile></ProfileSet>");
    saved.close();
    const auto r = program.run({QStringLiteral("--list")});
    QDir(library).removeRecursively();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, lines({"Test Player\tSmall", "Test Player\tMine", "Test Audio\tVoice"}));
}

TEST_F(Cli, ProbesEachFile) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = path(QStringLiteral("clip one.mp4"));
    ASSERT_TRUE(clips::makeClip(clip));
    const QString junk = path(QStringLiteral("junk.avi"));
    QFile junkFile(junk);
    ASSERT_TRUE(junkFile.open(QIODevice::WriteOnly));
    junkFile.write(QByteArray(2048, 'j'));
    junkFile.close();
    const QString missing = path(QStringLiteral("missing.avi"));

    const auto good = program.run({QStringLiteral("--probe"), clip});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    const QList<QByteArray> fields = good.out.trimmed().split('\t');
    ASSERT_EQ(fields.size(), 6) << good.out.toStdString();
    EXPECT_EQ(fields.at(0), clip.toUtf8());
    EXPECT_EQ(fields.at(1), "00:00:01");
    EXPECT_TRUE(fields.at(2).endsWith("MB"));
    EXPECT_EQ(fields.at(3), "160");
    EXPECT_EQ(fields.at(4), "120");
    EXPECT_EQ(fields.at(5), "OK");

    const auto bad = program.run({QStringLiteral("--probe"), junk, missing});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, (junk +
                        QStringLiteral(
                            "\t\t0.00MB\t\t\tUnsupported file format or the file is corrupted.\n") +
                        missing + QStringLiteral("\t\t\t\t\tCan't access file.\n"))
                           .toUtf8());
}

TEST_F(Cli, ConvertsNamingOutputsByItsOwnFlagAndCountsTheBatch) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    QDir().mkpath(path(QStringLiteral("a")));
    QDir().mkpath(path(QStringLiteral("b")));
    ASSERT_TRUE(clips::makeClip(path(QStringLiteral("a/clip.mp4"))));
    ASSERT_TRUE(
        QFile::copy(path(QStringLiteral("a/clip.mp4")), path(QStringLiteral("b/clip.mp4"))));
    const QString out = path(QStringLiteral("new/out"));
    const QStringList convert{
        QStringLiteral("--destination"),    QStringLiteral("Test Player"),
        QStringLiteral("--preset"),         QStringLiteral("Small"),
        QStringLiteral("--output"),         out,
        path(QStringLiteral("a/clip.mp4")), path(QStringLiteral("b/clip.mp4"))};

    const auto first = program.run(convert);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, lines({"Converting clip.mp4 ... Done.", "Converting clip.mp4 ... Done.",
                                "All files converted."}));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/clip.mp4")).size() > 0);
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/clip(new).mp4")).size() > 0);
    EXPECT_EQ(runCount(), QStringLiteral("1"));

    const auto second = program.run(convert + QStringList{QStringLiteral("--overwrite")});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/clip(new)(new).mp4")));
    EXPECT_EQ(runCount(), QStringLiteral("2"));
    // The command line's flag is its own: the desktop program's setting is left as it was.
    EXPECT_EQ(
        IniDocument::load(configFile()).value(QStringLiteral("Settings"), QStringLiteral("Rename")),
        QStringLiteral("0"));
}

TEST_F(Cli, ARejectedFileIsReportedAndLeftOut) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip));
    const QString missing = path(QStringLiteral("missing.avi"));
    const auto r =
        program.run({QStringLiteral("--destination"), QStringLiteral("Test Player"),
                     QStringLiteral("--preset"), QStringLiteral("Small"),
                     QStringLiteral("--output"), path(QStringLiteral("out")), missing, clip});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.err.contains(("Failed to load video file: " + missing + ". Can't access file.").toUtf8()))
        << r.err.toStdString();
    EXPECT_EQ(r.out, lines({"Converting clip.mp4 ... Done.", "All files converted."}));
}

TEST_F(Cli, PrintCommandConvertsNothing) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString clip = path(QStringLiteral("-dash clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip));
    const QString out = path(QStringLiteral("out"));
    const auto r =
        program.run({QStringLiteral("--destination"), QStringLiteral("Test Audio"),
                     QStringLiteral("--preset"), QStringLiteral("Voice"),
                     QStringLiteral("--output"), out, QStringLiteral("--print-command"), clip});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out),
              QStringLiteral(
                  " -i \"%1\" -acodec aac -ab 64000 -ac 1 -ar 44100 -y  \"%2/-dash clip.m4a\"\n")
                  .arg(clip, out));
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(runCount(), QStringLiteral("0")); // first-run settings, no batch counted
}

TEST_F(Cli, BadUsageExitsWithTwo) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    QFile blocker(path(QStringLiteral("a file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    const QString out = path(QStringLiteral("out"));
    const struct {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"no mode", {clip}},
        {"two modes", {QStringLiteral("--list"), QStringLiteral("--probe"), clip}},
        {"unknown option", {QStringLiteral("--frobnicate")}},
        {"probe without files", {QStringLiteral("--probe")}},
        {"unknown destination",
         {QStringLiteral("--destination"), QStringLiteral("Test"), QStringLiteral("--preset"),
          QStringLiteral("Small"), QStringLiteral("--output"), out, clip}},
        {"unknown preset",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Voice"), QStringLiteral("--output"), out,
          clip}},
        {"no output",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), clip}},
        {"no files",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"), out}},
        {"output folder cannot be made",
         {QStringLiteral("--destination"), QStringLiteral("Test Player"),
          QStringLiteral("--preset"), QStringLiteral("Small"), QStringLiteral("--output"),
          path(QStringLiteral("a file/out")), clip}},
    };
    for (const auto& c : cases) {
        const auto r = program.run(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_FALSE(r.err.isEmpty()) << c.name;
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(runCount(), QStringLiteral("0")); // first-run settings, no batch counted
}

TEST_F(Cli, CtrlCOrTerminationAbortsTheBatchAndEndsTheEncoder) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(
        {QStringLiteral("out"), QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n  Stream "
                                               "#0:0: Video: h264, yuv420p, 160x120\\n")});
    const QString a = path(QStringLiteral("a.avi"));
    const QString b = path(QStringLiteral("b.avi"));
    QFile(a).open(QIODevice::WriteOnly);
    QFile(b).open(QIODevice::WriteOnly);

    for (const int signal : {SIGINT, SIGTERM}) {
        const QString marker = path(QStringLiteral("encoder running %1").arg(signal));
        fakeEncoder::setConvertScript(
            {QStringLiteral("out"), QStringLiteral("frame=  1 time=0.50 x\\r"),
             QStringLiteral("mark"), marker, QStringLiteral("sleep"), QStringLiteral("60000")});
        QProcess cli;
        cli.start(program.cli(), {QStringLiteral("--destination"), QStringLiteral("Test Player"),
                                  QStringLiteral("--preset"), QStringLiteral("Small"),
                                  QStringLiteral("--output"), path(QStringLiteral("out")), a, b});
        ASSERT_TRUE(cli.waitForStarted());
        const QDeadlineTimer patience(60000);
        while (!QFileInfo(marker).size() && !patience.hasExpired() &&
               cli.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(QFileInfo(marker).size() > 0) << cli.readAllStandardError().toStdString();
        QFile markerFile(marker);
        ASSERT_TRUE(markerFile.open(QIODevice::ReadOnly));
        const qint64 encoder = markerFile.readAll().toLongLong();

        ::kill(static_cast<pid_t>(cli.processId()), signal);
        ASSERT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(cli.exitCode(), 1) << signal;
        EXPECT_EQ(cli.readAllStandardOutput(),
                  lines({"Converting a.avi ... Aborted.", "The convert process aborted by user."}))
            << signal;
        // The encoder no longer runs (a process that is gone or a zombie has no command line).
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(encoder));
        EXPECT_TRUE(!commandLine.open(QIODevice::ReadOnly) || commandLine.readAll().isEmpty())
            << signal;
    }
}

TEST_F(Cli, OnATerminalALiveLineShowsTheProgress) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    fakeEncoder::setProbeScript(
        {QStringLiteral("out"), QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n")});
    fakeEncoder::setConvertScript({QStringLiteral("out"),
                                   QStringLiteral("frame=  5 time=00:00:05.00 x\\r"),
                                   QStringLiteral("touch-output")});
    const QString a = path(QStringLiteral("a.avi"));
    QFile(a).open(QIODevice::WriteOnly);

    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    // Wide enough for the whole live line.
    winsize size{};
    size.ws_col = 200;
    size.ws_row = 40;
    ASSERT_EQ(::ioctl(terminal, TIOCSWINSZ, &size), 0);
    QProcess cli;
    cli.setStandardOutputFile(QString::fromLocal8Bit(::ptsname(terminal)));
    cli.start(program.cli(), {QStringLiteral("--destination"), QStringLiteral("Test Player"),
                              QStringLiteral("--preset"), QStringLiteral("Small"),
                              QStringLiteral("--output"), path(QStringLiteral("out")), a});
    QByteArray shown;
    char buffer[4096];
    // Read while it runs, so a full terminal buffer never holds the program up.
    while (!cli.waitForFinished(50)) {
        for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, n);
        ASSERT_NE(cli.state(), QProcess::NotRunning);
    }
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    ::close(terminal);

    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(shown.contains("\r\x1b[KConverting a.avi ... [50.0%] [File 1 of 1 \xc2\xb7 0:00 "
                               "elapsed \xc2\xb7 this file 50%] frame= 5 time=00:00:05.00 x"))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("\r\x1b[KConverting a.avi ... Done.\r\n\r\x1b[KAll files "
                               "converted.\r\x1b[KAll files converted.\r\n"))
        << shown.toStdString();
}
