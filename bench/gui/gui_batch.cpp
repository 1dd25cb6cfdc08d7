// Window responsiveness while a batch converts, with the real progress window, the real batch
// queue and the real encoder:
//  1. the largest gap between two ticks of a 10 ms timer (target: at most 50 ms);
//  2. the time from an encoder status line to the progress bar's repaint (target: 100 ms).
// See README.md for how to run it.
#include "app/AppContext.h"
#include "engine/BatchRequest.h"
#include "engine/BatchSession.h"
#include "engine/Conversion.h"
#include "engine/gui/CompletionWindow.h"
#include "engine/gui/ProgressWindow.h"
#include "platform/ConsoleDesktop.h"
#include "platform/DesktopSeam.h"
#include "platform/ProcessPriority.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kTickGapTargetMs = 50.0;
constexpr double kBarDelayTargetMs = 100.0;

double clockMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double monotonicMs() {
    return clockMs(CLOCK_MONOTONIC);
}

// The window thread's own processor time: a long gap with little of it was spent waiting for a
// processor or for the display server, not working.
double threadBusyMs() {
    return clockMs(CLOCK_THREAD_CPUTIME_ID);
}

// The console seam, minus its one reach into the machine: power actions do nothing here.
class QuietDesktop : public ConsoleDesktop {
  public:
    void runPowerAction(PowerAction) override {}
};

// Stands in for the main window, which is on screen before every batch and hidden as it starts:
// the same kinds of controls, so the look's first use is paid before the batch as it is there.
void showMainWindowStandIn(QWidget& window) {
    auto* layout = new QVBoxLayout(&window);
    auto* group = new QGroupBox(QStringLiteral("Files"), &window);
    auto* groupLayout = new QVBoxLayout(group);
    auto* list = new QListWidget(group);
    list->addItem(QStringLiteral("clip.avi"));
    groupLayout->addWidget(list);
    auto* bar = new QProgressBar(group);
    bar->setValue(40);
    groupLayout->addWidget(bar);
    layout->addWidget(group);
    layout->addWidget(new QComboBox(&window));
    layout->addWidget(new QPushButton(QStringLiteral("Convert"), &window));
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
}

struct BarUpdate {
    QString detail; // the status line shown with this update
    double at;      // when the repaint had finished
};

// Notes each move of the progress window's bar, with the status line shown then.
class BarWatch {
  public:
    explicit BarWatch(ProgressWindow& window) {
        auto* bar = window.findChild<QProgressBar*>(QStringLiteral("prgOverall"));
        auto* detail = window.findChild<QLabel*>(QStringLiteral("lblDetail"));
        QObject::connect(bar, &QProgressBar::valueChanged, [this, &window, detail](int) {
            lastCall = QStringLiteral("bar moved");
            if (window.isConverting())
                updates.append({detail->text(), monotonicMs()});
        });
    }
    QList<BarUpdate> updates;
    QString lastCall = QStringLiteral("-"); // the latest move seen, for the gap report
};

struct Stamp {
    double at;
    QString line;
};

QList<Stamp> readStamps(const QString& path) {
    QList<Stamp> stamps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamps;
    while (!file.atEnd()) {
        const QByteArray row = file.readLine().chopped(1);
        const qsizetype tab = row.indexOf('\t');
        if (tab > 0)
            stamps.append({row.left(tab).toDouble() / 1e6, QString::fromUtf8(row.mid(tab + 1))});
    }
    return stamps;
}

// The status line's moment: the latest line written before the update that holds the shown
// text (a chunk may have cut the shown text out of a longer line; two files of one clip give
// equal lines).
double stampOf(const QList<Stamp>& stamps, const BarUpdate& update) {
    double found = -1;
    for (const Stamp& s : stamps)
        if (s.at <= update.at && !update.detail.isEmpty() &&
            (s.line.contains(update.detail) || update.detail.contains(s.line)))
            found = s.at;
    return found;
}

// The 1-minute load average: gaps mean little on a machine busy with other work.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 0);
}

double percentile(QList<double> values, double p) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<qsizetype>(p * static_cast<double>(values.size() - 1));
    return values.at(index);
}

bool makeClip(const QString& path, int seconds) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                  QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("testsrc2=size=640x360:rate=25"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440"), QStringLiteral("-t"),
                  QString::number(seconds), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                  QStringLiteral("-q:v"), QStringLiteral("5"), path});
    return ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
}

// Processes that keep a core busy until the benchmark ends (or dies), so the figures hold for a
// machine loaded with other work.
class BusyProcesses {
  public:
    explicit BusyProcesses(int count) {
        const pid_t parent = ::getpid();
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != parent)
                    ::_exit(0);
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~BusyProcesses() {
        for (const pid_t pid : m_pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

  private:
    std::vector<pid_t> m_pids;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int seconds = args.size() > 1 ? args.at(1).toInt() : 30;
    const int files = args.size() > 2 ? args.at(2).toInt() : 2;
    const int busy = args.size() > 3 ? args.at(3).toInt() : 2;

    QTemporaryDir dir;
    QuietDesktop quiet;
    setDesktop(&quiet);
    AppContext context;
    const QString app = dir.filePath(QStringLiteral("app/"));
    QDir().mkpath(app);
    QDir().mkpath(dir.filePath(QStringLiteral("temp")));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    // `encode` in this program folder is the relay, which runs the real encoder.
    if (!QFile::copy(QStringLiteral(STAMP_RELAY_PATH), app + QStringLiteral("encode"))) {
        std::fprintf(stderr, "cannot place the relay\n");
        return 2;
    }
    // The probe worker beside it describes the clips and checks the outputs.
    if (!QFile::link(QStringLiteral(QUORVANE_PROGRAM_DIR "/probe"),
                     app + QStringLiteral("probe"))) {
        std::fprintf(stderr, "cannot place the probe worker\n");
        return 2;
    }
    const QString stamps = dir.filePath(QStringLiteral("stamps.txt"));
    qputenv("QUORVANE_BENCH_STAMPS", stamps.toUtf8());
    if (qEnvironmentVariableIsEmpty("QUORVANE_BENCH_ENCODER"))
        qputenv("QUORVANE_BENCH_ENCODER", QUORVANE_PROGRAM_DIR "/encode");
    context.folders.programFolder = app;
    context.folders.encoderPath = app + QStringLiteral("encode");
    context.folders.tempFolder = dir.filePath(QStringLiteral("temp/"));
    context.folders.userFolder = dir.path();
    Settings& s = context.settings;
    s.setFilePath(dir.filePath(QStringLiteral("config.ini")));
    s.setOutputFolder(dir.filePath(QStringLiteral("out")));
    s.setPriorityIndex(static_cast<qint16>(PriorityLevel::Normal));

    const QString clip = dir.filePath(QStringLiteral("clip.avi"));
    std::printf("making a %d s clip ...\n", seconds);
    if (!makeClip(clip, seconds)) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 2;
    }
    QList<VideoInfoPtr> videos;
    for (int i = 0; i < files; ++i) {
        VideoInfoPtr info = Probe::getVideoInfo(clip, context.probeSettings());
        if (!info || !info->isValid) {
            std::fprintf(stderr, "the probe refused the clip: %s\n",
                         info ? qPrintable(info->errorText) : "no record");
            return 2;
        }
        videos.append(info);
    }

    auto preset = std::make_shared<Preset>();
    preset->name = QStringLiteral("Bench 640x360");
    preset->videoWidth = QStringLiteral("640");
    preset->videoHeight = QStringLiteral("360");
    preset->videoBitrate = QStringLiteral("800k");
    preset->frameRate = QStringLiteral("25");
    preset->audioBitrate = QStringLiteral("128k");
    preset->sampleRate = QStringLiteral("44100");
    preset->channels = QStringLiteral("2");
    preset->videoCodec = QStringLiteral("mpeg4");
    preset->audioCodec = QStringLiteral("aac");
    preset->extension = QStringLiteral("mp4");
    QWidget mainWindow;
    showMainWindowStandIn(mainWindow);
    BatchRequest request =
        BatchRequest::fromSettings(s, context.probeSettings(), context.product.name);
    request.preset = *preset;
    request.destination = QStringLiteral("Bench");
    request.outputFolder = s.outputFolder();
    request.filesAtOnce = 1;
    request.files = videos;

    CompletionWindow completion([&s] { return s.outputFolder(); });
    BatchSession session;
    ProgressWindow window(s, &completion, session);
    // The batch is measured, not the completion window: it is closed as soon as it shows.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, &completion, [&completion] {
        if (completion.isVisible())
            completion.accept();
    });
    dismiss.start(50);
    BarWatch view(window);

    QList<double> gaps;
    QStringList longGaps; // what the window showed last before each gap over the target
    QElapsedTimer sinceTick;
    double busyAtTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double busy = threadBusyMs();
        if (window.isConverting() && sinceTick.isValid()) {
            const double gap = static_cast<double>(sinceTick.nsecsElapsed()) / 1e6;
            gaps.append(gap);
            if (gap > kTickGapTargetMs)
                longGaps.append(
                    QStringLiteral("%1 ms after %2 (%3 ms of it working; ended at %4 s)")
                        .arg(gap, 0, 'f', 1)
                        .arg(view.lastCall)
                        .arg(busy - busyAtTick, 0, 'f', 1)
                        .arg(monotonicMs() / 1000.0, 0, 'f', 3));
        }
        busyAtTick = busy;
        sinceTick.start();
    });
    ticker.start(10);

    QElapsedTimer batch;
    batch.start();
    {
        const BusyProcesses load(busy);
        QEventLoop loop;
        QObject::connect(&window, &ProgressWindow::batchFinished, &loop, &QEventLoop::quit);
        mainWindow.hide();
        window.putChoicesInto(request);
        if (session.start(request))
            loop.exec();
    }
    const double batchMs = static_cast<double>(batch.elapsed());
    ticker.stop();

    const QList<Stamp> lines = readStamps(stamps);
    QList<double> delays;
    int unmatched = 0;
    for (const BarUpdate& u : view.updates) {
        const double at = stampOf(lines, u);
        if (at < 0)
            ++unmatched;
        else
            delays.append(u.at - at);
    }

    const double maxGap = gaps.isEmpty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
    const double maxDelay = delays.isEmpty() ? 0 : *std::max_element(delays.begin(), delays.end());
    std::printf(
        "batch: %d file(s) of %d s in %.0f ms beside %d busy processes on platform %s, load "
        "average %s on %d cores\n",
        files, seconds, batchMs, busy, qPrintable(QGuiApplication::platformName()),
        qPrintable(loadAverage()), QThread::idealThreadCount());
    std::printf("timer ticks: %lld, gap median %.1f ms, p99 %.1f ms, max %.1f ms (target %.0f)\n",
                static_cast<long long>(gaps.size()), percentile(gaps, 0.5), percentile(gaps, 0.99),
                maxGap, kTickGapTargetMs);
    std::printf("bar updates: %lld (%d unmatched), delay median %.1f ms, p95 %.1f ms, max %.1f ms "
                "(target %.0f)\n",
                static_cast<long long>(delays.size()), unmatched, percentile(delays, 0.5),
                percentile(delays, 0.95), maxDelay, kBarDelayTargetMs);
    const bool ok = !gaps.isEmpty() && !delays.isEmpty() && maxGap <= kTickGapTargetMs &&
                    maxDelay <= kBarDelayTargetMs;
    for (const QString& gap : longGaps)
        std::printf("  long gap: %s\n", qPrintable(gap));
    std::printf("%s\n", ok ? "within targets" : "OUTSIDE TARGETS");
    setDesktop(nullptr);
    return ok ? 0 : 1;
}
