// Real runs of quorvane-cli given what an unlucky or hostile user gives it: names that would
// reach the terminal raw, files that never end, options hidden in file names, an output folder
// that would silently change, a stop with Ctrl+Z and an encoder that stalls.
#include "support/CliProgramFolder.h"
#include "support/Clips.h"
#include "support/FakeEncoder.h"
#include "support/PseudoTerminal.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPlayer = QStringLiteral("Test Player");

QString configFile() {
    return TestHome::configHome() + QStringLiteral("/Quorvane/config.ini");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The state letter of a process (R, S, T for stopped, ...); 0 when it is gone.
char processState(qint64 pid) {
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || close + 2 >= stat.size() ? 0 : stat.at(close + 2);
}

bool waitForState(qint64 pid, bool stopped) {
    const QDeadlineTimer patience(30000);
    while (!patience.hasExpired()) {
        const char state = processState(pid);
        if (state != 0 && (state == 'T') == stopped)
            return true;
        QThread::msleep(20);
    }
    return false;
}

QStringList convertArguments(const QString& out) {
    return {QStringLiteral("--destination"), kPlayer,
            QStringLiteral("--preset"),      QStringLiteral("Small"),
            QStringLiteral("--output"),      out};
}

class CliInputs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QFile::remove(configFile());
    }
    void TearDown() override { fakeEncoder::clearScripts(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The stand-in encoder describes every file as ten seconds long.
    void describeAsTenSeconds() {
        fakeEncoder::setProbeScript(
            {QStringLiteral("out"), QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n")});
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CliInputs, NamesReachTheTerminalAndTheLogWithControlCharactersVisible) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    describeAsTenSeconds();
    fakeEncoder::setConvertScript({QStringLiteral("touch-output")});
    // Sets the terminal's title, breaks the line, and holds a backslash, which is no separator.
    const QString name = QStringLiteral("a\x1b]0;owned\x07\nb\\c.avi");
    ASSERT_TRUE(writeFile(path(name), QByteArray()));
    const QString out = path(QStringLiteral("out"));
    const auto r = program.run(convertArguments(out) + QStringList{path(name)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Converting a\\x1b]0;owned\\x07\\nb\\c.avi ... Done.\n"))
        << r.err.toStdString();
    const QByteArray log = readFile(out + QStringLiteral("/log.txt"));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.contains("a\\x1b]0;owned\\x07\\nb\\c.avi")) << log.toStdString();
    for (const QByteArray* text : {&r.err, &log}) {
        EXPECT_FALSE(text->contains('\x1b')) << text->toStdString();
        EXPECT_FALSE(text->contains('\x07')) << text->toStdString();
    }
    EXPECT_FALSE(log.contains("\nb\\c")) << "a record split by the name's line break";
}

TEST_F(CliInputs, AFileNamedLikeAnOptionIsAFileAfterTheEndOfOptionsOrAnotherFile) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString work = path(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    const QString trap = QStringLiteral("--output=elsewhere");
    ASSERT_TRUE(writeFile(work + u'/' + trap, "not a video"));
    const QString plain = QStringLiteral("plain.avi");
    ASSERT_TRUE(writeFile(work + u'/' + plain, "not a video either"));
    const struct {
        const char* mode;
        QStringList arguments;
    } cases[] = {
        {"probe", {QStringLiteral("--probe"), QStringLiteral("--"), trap}},
        {"convert",
         convertArguments(QStringLiteral("out")) + QStringList{QStringLiteral("--"), trap}},
        // As a glob hands them over, without "--": options end at the first file.
        {"probe, globbed", {QStringLiteral("--probe"), plain, trap}},
        {"convert, globbed", convertArguments(QStringLiteral("out")) + QStringList{plain, trap}},
    };
    for (const auto& c : cases) {
        QProcess cli;
        cli.setWorkingDirectory(work);
        cli.start(program.cli(), c.arguments);
        ASSERT_TRUE(cli.waitForFinished(120000)) << c.mode;
        const QByteArray out = cli.readAllStandardOutput();
        const QByteArray err = cli.readAllStandardError();
        // Examined and found no video: a file, not an option.
        EXPECT_EQ(cli.exitCode(), 1) << c.mode << err.toStdString();
        EXPECT_TRUE(out.startsWith(trap.toUtf8() + '\t') ||
                    out.contains('\n' + trap.toUtf8() + '\t') || err.contains(trap.toUtf8()))
            << c.mode << out.toStdString() << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/elsewhere"))) << c.mode;
    }
}

// Several files at once run in one process: no option hands a part of a batch to a copy.
TEST_F(CliInputs, NoOptionForAPartOfABatchRemains) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    describeAsTenSeconds();
    const QString clip = path(QStringLiteral("a.avi"));
    ASSERT_TRUE(writeFile(clip, QByteArray()));
    const QString list = path(QStringLiteral("list"));
    ASSERT_TRUE(writeFile(list, QFile::encodeName(clip) + '\0'));
    const QString out = path(QStringLiteral("out"));
    for (const char* option : {"--batch-part", "--batch-position", "--probed"}) {
        const auto r = program.run(convertArguments(out) +
                                   QStringList{QString::fromLatin1(option), list, clip});
        EXPECT_EQ(r.exitCode, 2) << option << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Unknown option")) << option << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << option;
    }
}

TEST_F(CliInputs, AnOutputFolderThatWouldChangeOnTheWayIsRefused) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    describeAsTenSeconds();
    fakeEncoder::setConvertScript({QStringLiteral("touch-output")});
    const QString clip = path(QStringLiteral("a.avi"));
    ASSERT_TRUE(writeFile(clip, QByteArray()));
    const QString work = path(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    const struct {
        const char* name;
        QByteArray folder; // as the shell passes it, bytes
        const char* says;
    } cases[] = {
        {"blank after", "out ", "begins or ends with a blank"},
        {"blank before", " out", "begins or ends with a blank"},
        {"not UTF-8", "out\xff", "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        // Through a shell, so that the folder's bytes arrive as they are.
        QByteArray escaped;
        for (const char byte : c.folder)
            escaped += "\\0" + QByteArray::number(static_cast<unsigned char>(byte), 8);
        QProcess cli;
        cli.setWorkingDirectory(work);
        cli.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("f=$(printf '%b' \"$1\"); c=$2; shift 2; "
                                  "exec \"$@\" --output \"$f\" -- \"$c\""),
                   QStringLiteral("sh"), QString::fromLatin1(escaped), clip, program.cli(),
                   QStringLiteral("--destination"), kPlayer, QStringLiteral("--preset"),
                   QStringLiteral("Small")});
        ASSERT_TRUE(cli.waitForFinished(60000)) << c.name;
        const QByteArray err = cli.readAllStandardError();
        EXPECT_EQ(cli.exitCode(), 2) << c.name << err.toStdString();
        EXPECT_TRUE(err.contains(c.says)) << c.name << err.toStdString();
        // Nothing made under another name.
        EXPECT_TRUE(QDir(work).isEmpty()) << c.name;
    }
}

TEST_F(CliInputs, CtrlZStopsTheEncodersWithTheProgramAndGoingOnResumesThem) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    describeAsTenSeconds();
    const QString a = path(QStringLiteral("a.avi"));
    const QString b = path(QStringLiteral("b.avi"));
    ASSERT_TRUE(writeFile(a, QByteArray()));
    ASSERT_TRUE(writeFile(b, QByteArray()));
    const struct {
        const char* name;
        QStringList jobs;
        qsizetype encoders; // running at once
    } cases[] = {
        {"one after another", {}, 1},
        // Each file by a copy of quorvane-cli of its own, which passes the stop on.
        {"two at once", {QStringLiteral("--jobs"), QStringLiteral("2")}, 2},
    };
    for (const auto& c : cases) {
        const QString marks = path(QStringLiteral("encoders ") + QLatin1String(c.name));
        ASSERT_TRUE(QDir().mkpath(marks));
        fakeEncoder::setConvertScript({QStringLiteral("out"),
                                       QStringLiteral("frame=  1 time=0.50 x\\r"),
                                       QStringLiteral("mark-in"), marks, QStringLiteral("sleep"),
                                       QStringLiteral("6000"), QStringLiteral("touch-output")});
        QProcess cli;
        // A process group of its own under this one, as a shell's job: not an orphaned group,
        // whose stop the system would ignore.
        cli.setChildProcessModifier([] { ::setpgid(0, 0); });
        cli.start(program.cli(),
                  convertArguments(path(QStringLiteral("out ") + QLatin1String(c.name))) + c.jobs +
                      QStringList{QStringLiteral("--"), a, b});
        ASSERT_TRUE(cli.waitForStarted());
        const QDeadlineTimer patience(60000);
        while (QDir(marks).entryList(QDir::Files).size() < c.encoders && !patience.hasExpired() &&
               cli.state() == QProcess::Running)
            QThread::msleep(20);
        QList<qint64> encoders;
        for (const QString& id : QDir(marks).entryList(QDir::Files))
            encoders.append(id.toLongLong());
        ASSERT_EQ(encoders.size(), c.encoders)
            << c.name << cli.readAllStandardError().toStdString();
        const auto pid = static_cast<pid_t>(cli.processId());

        // What the terminal sends the foreground job on Ctrl+Z.
        ASSERT_EQ(::kill(-pid, SIGTSTP), 0);
        for (const qint64 encoder : encoders)
            EXPECT_TRUE(waitForState(encoder, true)) << c.name << ": an encoder runs on";
        EXPECT_TRUE(waitForState(pid, true)) << c.name << ": the program runs on";
        // fg: the shell continues the job's group.
        ASSERT_EQ(::kill(-pid, SIGCONT), 0);
        for (const qint64 encoder : encoders)
            EXPECT_TRUE(waitForState(encoder, false)) << c.name << ": an encoder stays stopped";
        ASSERT_TRUE(cli.waitForFinished(120000)) << c.name;
        const QByteArray err = cli.readAllStandardError();
        EXPECT_EQ(cli.exitCode(), 0) << c.name << err.toStdString();
        EXPECT_TRUE(err.contains("Converting a.avi ... Done.")) << c.name << err.toStdString();
        EXPECT_TRUE(err.contains("Converting b.avi ... Done.")) << c.name << err.toStdString();
    }
}

TEST_F(CliInputs, AConversionThatMakesNoProgressIsEndedWithTheReason) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(configFile()).path()));
    ASSERT_TRUE(writeFile(configFile(), "[Settings]\nNoProgressSeconds=2\n"));
    // A playlist whose second part is a FIFO nobody writes: the encoder waits on it for ever.
    const QString work = path(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(clips::makeClip(work + QStringLiteral("/one.mp4"), 1.0));
    ASSERT_EQ(::mkfifo(QFile::encodeName(work + QStringLiteral("/two.mp4")).constData(), 0600), 0);
    const QString list = work + QStringLiteral("/list.ffconcat");
    ASSERT_TRUE(writeFile(list, "ffconcat version 1.0\nfile one.mp4\nduration 1\n"
                                "file two.mp4\nduration 1\n"));
    const QString out = path(QStringLiteral("out"));
    const auto r = program.run(convertArguments(out) + QStringList{QStringLiteral("--"), list});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Converting list.ffconcat ... Failed.")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("The encoder made no progress for 2 seconds"))
        << r.err.toStdString();
    // Nothing half-written stays.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("log.txt")});
}

TEST_F(CliInputs, OnAnEightyColumnTerminalTheNameGivesWayToHowFarTheBatchIs) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    describeAsTenSeconds();
    fakeEncoder::setConvertScript(
        {QStringLiteral("out"), QStringLiteral("frame=  5 time=00:00:05.00 x\\r"),
         QStringLiteral("sleep"), QStringLiteral("1500"), QStringLiteral("touch-output")});
    const QString name =
        QStringLiteral("the whole family at the lake in the summer of twenty twenty-six.avi");
    ASSERT_TRUE(writeFile(path(name), QByteArray()));

    const int terminal = openPseudoTerminal(80, 24);
    ASSERT_GE(terminal, 0);
    QProcess cli;
    cli.setStandardErrorFile(QString::fromLocal8Bit(::ptsname(terminal)));
    cli.start(program.cli(), convertArguments(path(QStringLiteral("out"))) +
                                 QStringList{QStringLiteral("--"), path(name)});
    QByteArray shown;
    char buffer[4096];
    while (!cli.waitForFinished(50)) {
        for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, n);
        ASSERT_NE(cli.state(), QProcess::NotRunning);
    }
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    ::close(terminal);
    EXPECT_EQ(cli.exitCode(), 0) << shown.toStdString();

    bool sawProgress = false;
    for (const QByteArray& row : shown.split('\r')) {
        const QString text = QString::fromUtf8(row).remove(QStringLiteral("\x1b[K"));
        if (!text.contains(QStringLiteral("[50.0%]")))
            continue;
        sawProgress = true;
        // One row of the terminal, the percentage and the file's place whole, the name shortened.
        EXPECT_LE(text.size(), 79) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("File 1 of 1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
    }
    EXPECT_TRUE(sawProgress) << shown.toStdString();
    // The line that stays names the file whole.
    EXPECT_TRUE(shown.contains(("Converting " + name + " ... Done.\r\n").toUtf8()))
        << shown.toStdString();
}

TEST_F(CliInputs, PresetNamesFromAnotherHandAreListedEscapedAndSeveralFileOnesRefused) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::Real);
    const QString library = TestHome::configHome() + QStringLiteral("/Quorvane/Presets");
    ASSERT_TRUE(QDir().mkpath(library));
    // Written by someone else: a name that would break the record and colour the terminal (XML
    // holds no other control characters),
    // then a preset whose container writes a playlist and its segments beside the output.
    ASSERT_TRUE(writeFile(library + QStringLiteral("/test-player.xml"),
                          "<ProfileSet><acodec>aac</acodec><vcodec>mpeg4</vcodec><ext>mp4</ext>"
                          "<Profile><Name>a&#9;b&#10;c&#x9b;31md</Name></Profile>"
                          "<Profile><Name>Stream</Name><ext>m3u8</ext></Profile></ProfileSet>"));
    const auto r = program.run({QStringLiteral("--list")});
    QDir(library).removeRecursively();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("Test Player\tSmall\nTest Player\ta\\tb\\nc\\u009b31md\n"
                                "Test Audio\tVoice\n"));
    EXPECT_TRUE(r.err.contains("writes \"m3u8\" files")) << r.err.toStdString();
}

// Two copies converting into one folder at once (as a job array or jobs on several hosts do)
// share its log: every line of each encoder's output stays whole in one record, however the
// reads cut it and whatever the other copy writes meanwhile.
TEST_F(CliInputs, CopiesWritingOneLogNeverCutEachOthersLines) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    describeAsTenSeconds();
    // A line handed over in pieces, then a flood the pipe cuts anywhere.
    fakeEncoder::setConvertScript(
        {QStringLiteral("out"), QStringLiteral("half a li"), QStringLiteral("sleep"),
         QStringLiteral("200"), QStringLiteral("out"), QStringLiteral("ne, then the rest\\n"),
         QStringLiteral("flood"), QStringLiteral("300000"), QStringLiteral("out"),
         QStringLiteral("\\n"), QStringLiteral("touch-output")});
    const QString out = path(QStringLiteral("out"));
    QList<QProcess*> copies;
    for (const char* name : {"a.avi", "b.avi"}) {
        ASSERT_TRUE(writeFile(path(QString::fromLatin1(name)), QByteArray()));
        auto* copy = new QProcess;
        copy->start(program.cli(),
                    convertArguments(out) + QStringList{path(QString::fromLatin1(name))});
        copies.append(copy);
    }
    for (QProcess* copy : copies) {
        EXPECT_TRUE(copy->waitForFinished(120000));
        EXPECT_EQ(copy->exitCode(), 0) << copy->readAllStandardError().toStdString();
        delete copy;
    }
    const QByteArray log = readFile(out + QStringLiteral("/log.txt"));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.count(") half a line, then the rest\n"), 2) << log.left(2000).toStdString();
    // Each output named as the user knows it, beside the name it is first written as.
    for (const char* name : {"/a.mp4", "/b.mp4"})
        EXPECT_TRUE(log.contains(" and becomes " + QFile::encodeName(out) + name))
            << log.left(2000).toStdString();
    const QRegularExpression floodLine(QStringLiteral("^(\\([^()]*\\) )?line \\d+ of the flood$"));
    qsizetype floodLines = 0;
    for (const QByteArray& line : log.split('\n')) {
        if (!line.contains("flood"))
            continue;
        ++floodLines;
        EXPECT_TRUE(floodLine.match(QString::fromUtf8(line)).hasMatch()) << line.toStdString();
    }
    EXPECT_GT(floodLines, 2 * 10000);
}
