#include "engine/Conversion.h"
#include "probe/ProbeFrame.h"
#include "probe/ProbeService.h"
#include "support/AppFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <fcntl.h>
#include <grp.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

QString worker() {
    return QStringLiteral(QUORVANE_PROGRAM_DIR "/probe");
}

// A PNG of width x height pixels of 16-bit RGBA, all zero, whose data is about a thousandth of
// its decoded size: one deflate block with codes made for runs of zeros (as a hostile file
// would be made; a compressor would take the whole picture in memory first).
QByteArray zeroPng(quint32 width, quint32 height) {
    struct Bits {
        QByteArray out;
        unsigned pending = 0;
        int count = 0;
        void bit(unsigned b) {
            pending |= b << count;
            if (++count == 8) {
                out.append(static_cast<char>(pending));
                pending = 0;
                count = 0;
            }
        }
        void number(unsigned value, int width) { // least significant bit first
            for (int i = 0; i < width; ++i)
                bit((value >> i) & 1);
        }
        void code(unsigned value, int width) { // Huffman codes: most significant bit first
            for (int i = width - 1; i >= 0; --i)
                bit((value >> i) & 1);
        }
    } bits;
    const quint64 raw = quint64{height} * (1 + quint64{width} * 8); // a filter byte per row
    bits.number(1, 1);                                              // the last block,
    bits.number(2, 2);                                              // with codes of its own:
    bits.number(29, 5);                                             // 286 literal and length codes,
    bits.number(0, 5);                                              // 1 distance code,
    bits.number(14, 4);                                             // 18 code length codes.
    // The code length codes: 18 (a run of zero lengths) 1 bit, lengths 1 and 2 two bits each.
    for (const int symbol : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1})
        bits.number(symbol == 18 ? 1 : (symbol == 1 || symbol == 2) ? 2 : 0, 3);
    const auto length = [&bits](int symbol) {
        if (symbol == 18)
            bits.code(0, 1);
        else
            bits.code(symbol == 1 ? 2 : 3, 2);
    };
    // Literal 0 and the block's end 2 bits, length 258 1 bit; distance 1 is the only one.
    length(2);
    length(18);
    bits.number(138 - 11, 7);
    length(18);
    bits.number(117 - 11, 7);
    length(2);
    length(18);
    bits.number(28 - 11, 7);
    length(1);
    length(1);
    bits.code(2, 2); // a zero, then copies of the 258 bytes before
    for (quint64 i = 0; i < (raw - 1) / 258; ++i)
        bits.code(0, 2);
    for (quint64 i = 0; i < (raw - 1) % 258; ++i)
        bits.code(2, 2);
    bits.code(3, 2);
    bits.number(0, 7); // fills the last byte
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    const QByteArray zlib = QByteArray("\x78\x01", 2) + bits.out +
                            bigEndian((static_cast<quint32>(raw % 65521) << 16) | 1);
    const auto chunk = [&bigEndian](const char* type, const QByteArray& body) {
        const QByteArray typed = QByteArray(type) + body;
        quint32 crc = 0xffffffffu;
        for (const char c : typed) {
            crc ^= static_cast<unsigned char>(c);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
        }
        return bigEndian(static_cast<quint32>(body.size())) + typed + bigEndian(~crc);
    };
    const QByteArray header = bigEndian(width) + bigEndian(height) +
                              QByteArray("\x10\x06\x00\x00\x00", 5); // 16 bits, RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", {});
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The probe workers this process started that still run.
std::set<pid_t> runningWorkers() {
    std::set<pid_t> workers;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& id : children.readAll().split(' ')) {
            QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(id.trimmed())));
            if (!id.trimmed().isEmpty() && name.open(QIODevice::ReadOnly) &&
                name.readAll().trimmed() == "probe")
                workers.insert(static_cast<pid_t>(id.trimmed().toLongLong()));
        }
    }
    return workers;
}

// The most memory the process has held at once, in KiB; -1 when unknown.
qint64 peakKibOf(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// As nobody when the tests run as root (who may change any file and signal any process, so a
// refusal would prove nothing), otherwise as the tests' own user.
bool dropPrivileges() {
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

bool giveToRunningUser(const QString& path) {
    return ::geteuid() != 0 || ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
}

class ProbeSandbox : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_app.probes.endIdleWorkers(); // each test looks at the workers it started
    }
    ProbeAnswer ask(const QString& file) {
        return m_app.probes.ask(worker(), ProbeRequest{file, true},
                                QDeadlineTimer(std::chrono::seconds(120)));
    }
};

} // namespace

// Six PNG streams of 16000 x 16000 in 12 MB would decode to 2 GB each; a picture whose size
// only its decoder learns is refused by the decoder. Pictures up to 8K still decode.
TEST_F(ProbeSandbox, PicturesTooLargeToDecodeAreRefusedBeforeTheyTakeMemory) {
    const QString huge = path(QStringLiteral("huge.png"));
    ASSERT_TRUE(writeFile(huge, zeroPng(16000, 16000)));
    const QString eightK = path(QStringLiteral("8k.png"));
    ASSERT_TRUE(writeFile(eightK, zeroPng(7680, 4320)));
    const QString six = path(QStringLiteral("six streams.mkv"));
    QStringList arguments{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                          QStringLiteral("-y")};
    for (int i = 0; i < 6; ++i)
        arguments << QStringLiteral("-f") << QStringLiteral("image2")
                  << QStringLiteral("-video_size") << QStringLiteral("16000x16000")
                  << QStringLiteral("-pixel_format") << QStringLiteral("rgba64be")
                  << QStringLiteral("-i") << huge;
    for (int i = 0; i < 6; ++i)
        arguments << QStringLiteral("-map") << QString::number(i);
    arguments << QStringLiteral("-c") << QStringLiteral("copy") << six;
    QProcess ffmpeg;
    // The sizes are given, so ffmpeg copies without decoding; were it to decode, it fails.
    ffmpeg.setChildProcessModifier([] {
        const rlimit bound{rlim_t{1} << 30, rlim_t{1} << 30};
        ::setrlimit(RLIMIT_AS, &bound);
    });
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    ASSERT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0)
        << ffmpeg.readAllStandardError().toStdString();
    ASSERT_LT(QFileInfo(six).size(), 16 * 1024 * 1024);

    const struct {
        QString file;
        ProbeRecord::Result result;
    } cases[] = {
        {six, ProbeRecord::Result::TooLarge},
        {huge, ProbeRecord::Result::Unsupported},
        {eightK, ProbeRecord::Result::Ok},
    };
    for (const auto& c : cases) {
        const std::string name = QFileInfo(c.file).fileName().toStdString();
        const ProbeAnswer answer = ask(c.file);
        ASSERT_EQ(answer.outcome, ProbeAnswer::Outcome::Answered)
            << name << ": " << answer.problem.toStdString();
        EXPECT_EQ(answer.record.result, c.result) << name;
        const std::set<pid_t> workers = runningWorkers();
        ASSERT_EQ(workers.size(), 1u) << name;
        const qint64 peak = peakKibOf(*workers.begin());
        EXPECT_GT(peak, 0) << name;
        EXPECT_LT(peak, 1024 * 1024) << name << ": the worker took " << peak << " KiB";
    }

    const VideoInfoPtr info = probeFile(six);
    EXPECT_FALSE(info->isValid);
    EXPECT_EQ(info->errorText,
              QStringLiteral("The file holds pictures too large to read (16000 x 16000 pixels)."));
    for (const QString& file : {six, huge}) {
        FrameRequest request;
        request.path = file;
        const ProbeFrame frame =
            askFrame(m_app.probes, worker(), request, QDeadlineTimer(std::chrono::seconds(120)));
        EXPECT_NE(frame.result, ProbeFrame::Result::Picture) << file.toStdString();
    }
    const std::set<pid_t> workers = runningWorkers();
    for (const pid_t pid : workers)
        EXPECT_LT(peakKibOf(pid), 1024 * 1024);
}

// A descriptor the program left open (a log, a socket) never reaches the worker.
TEST_F(ProbeSandbox, TheWorkerHoldsNoDescriptorOfTheProgramButItsPipe) {
    const QString leaked = path(QStringLiteral("leaked.log"));
    const int fd = ::open(QFile::encodeName(leaked).constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const QString picture = path(QStringLiteral("small.png"));
    ASSERT_TRUE(writeFile(picture, zeroPng(64, 48)));
    const ProbeAnswer answer = ask(picture);
    ::close(fd);
    ASSERT_EQ(answer.outcome, ProbeAnswer::Outcome::Answered) << answer.problem.toStdString();
    EXPECT_EQ(answer.record.result, ProbeRecord::Result::Ok);
    const std::set<pid_t> workers = runningWorkers();
    ASSERT_EQ(workers.size(), 1u);
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(*workers.begin()));
    const QStringList open = descriptors.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_FALSE(open.isEmpty());
    for (const QString& entry : open) {
        // Its pipe twice, standard error and the copy its replies go out on.
        EXPECT_LE(entry.toInt(), 3)
            << entry.toStdString() << " -> "
            << QFileInfo(descriptors.filePath(entry)).symLinkTarget().toStdString();
        EXPECT_NE(QFileInfo(descriptors.filePath(entry)).symLinkTarget(),
                  QFileInfo(leaked).canonicalFilePath());
    }
}

// What code running in the worker after an exploited demuxer would try against the user: a
// process started exactly as the worker starts tries each, as a user the refusals bind.
TEST_F(ProbeSandbox, CodeRunningInTheWorkerCannotHarmTheUsersFilesOrProcesses) {
    QTemporaryDir work; // the running user's, beside nothing of the tests'
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(giveToRunningUser(work.path()));
    const QString helper = work.filePath(QStringLiteral("probe_sandbox_helper"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVANE_PROBE_SANDBOX_HELPER), helper));
    const QString file = work.filePath(QStringLiteral("letter.txt"));
    const QString log = work.filePath(QStringLiteral("inherited.log"));
    ASSERT_TRUE(writeFile(file, "dear user\n") && writeFile(log, {}));
    for (const QString& own : {file, log})
        ASSERT_TRUE(giveToRunningUser(own));
    const QDateTime modified = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) &&
                    f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    const QFileDevice::Permissions permissions = QFileInfo(file).permissions();

    // Another process of the same user.
    QProcess other;
    other.setChildProcessModifier([] {
        if (!dropPrivileges())
            ::_exit(126);
    });
    other.start(QStringLiteral("sleep"), {QStringLiteral("300")});
    ASSERT_TRUE(other.waitForStarted());

    QProcess probe;
    const QByteArray logName = QFile::encodeName(log);
    constexpr int kInherited = 9;
    probe.setChildProcessModifier([&logName] {
        const int fd = ::open(logName.constData(), O_WRONLY | O_APPEND);
        if (fd < 0 || ::dup2(fd, kInherited) != kInherited || !dropPrivileges())
            ::_exit(126);
    });
    probe.start(helper, {file, QString::number(other.processId()), QString::number(kInherited)});
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
    EXPECT_EQ(probe.exitCode(), 0) << errors.toStdString();
    QMap<QString, QString> said;
    for (const QString& line : QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n'))
        said.insert(line.section(u' ', 0, 0), line.section(u' ', 1));
    EXPECT_TRUE(said.contains(QStringLiteral("end"))) << errors.toStdString();
    EXPECT_TRUE(said.value(QStringLiteral("sandbox")).contains(QStringLiteral("seccomp")));
    EXPECT_EQ(said.value(QStringLiteral("read")), QStringLiteral("done"));
    EXPECT_EQ(said.value(QStringLiteral("thread")), QStringLiteral("done"));
    for (const char* action :
         {"open-write",      "open-truncate",  "open-create", "truncate",    "ftruncate",
          "chmod",           "fchmod",         "fchmodat",    "utimensat",   "futimens",
          "unlink",          "fcntl-setown",   "kill",        "tgkill",      "tkill",
          "ptrace",          "io_uring_setup", "socket-inet", "socket-unix", "socketpair",
          "write-inherited", "fork",           "execve"})
        EXPECT_TRUE(said.value(QString::fromLatin1(action)).startsWith(QStringLiteral("refused")))
            << action << ": " << said.value(QString::fromLatin1(action)).toStdString();

    EXPECT_EQ(other.state(), QProcess::Running) << "the user's other process lives";
    other.kill();
    other.waitForFinished();
    QFile letter(file);
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    EXPECT_EQ(letter.readAll(), QByteArray("dear user\n"));
    EXPECT_EQ(QFileInfo(file).permissions(), permissions);
    EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), modified.toSecsSinceEpoch());
    EXPECT_EQ(QFileInfo(log).size(), 0);
}
