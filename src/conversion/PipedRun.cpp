#include "conversion/PipedRun.h"

#include "base/AppState.h"
#include "base/NumberedError.h"
#include "base/VisibleNames.h"
#include "conversion/RunStateSignal.h"
#include "platform/ChildProcess.h"
#include "platform/EncoderPriority.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <thread>

namespace PipedRun {

namespace {

// Window events flow at least this often, so the windows' 10 ms timers keep their pace.
constexpr int kEventSliceMs = 10;
constexpr int kPassWaitMs = 400; // longest wait for the child's end in one pass
// Pause after output arrives while waiting; far below what anyone sees, far above the time
// between two writes of a chatty encoder.
constexpr std::chrono::microseconds kGatherTime{1000};
// Upper bound of one read burst: far more than a pipe holds, small enough that a child that
// never stops writing still lets the window events through.
constexpr qsizetype kBurstLimit = 1024 * 1024;
// A pause between two looks at the child longer than any pass takes: the program itself was
// stopped (Ctrl+Z) or held up.
constexpr qint64 kStoppedGapMs = 2000;

// Per thread: a run on the window's thread must not nest, while probes on other threads may run
// side by side.
thread_local bool g_running = false;

struct RunningFlag {
    RunningFlag() {
        g_running = true;
        RunStateSignal::notify();
    }
    ~RunningFlag() {
        g_running = false;
        RunStateSignal::notify();
    }
};

void processWindowEvents() {
    // Only the window's thread has window events; another thread's run just waits for its child.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The run's transcript; none is kept when it has no path or cannot be written.
class Transcript {
  public:
    Transcript(const QString& path, const QByteArray& firstLine) : m_file(path) {
        if (!path.isEmpty() && m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            m_file.write(firstLine);
    }
    void append(const QByteArray& chunk) {
        if (m_file.isOpen())
            m_file.write(chunk);
    }

  private:
    QFile m_file;
};

} // namespace

bool isRunning() {
    return g_running;
}

RunMark::RunMark() : m_before(g_running) {
    g_running = true;
    RunStateSignal::notify();
}

RunMark::~RunMark() {
    g_running = m_before;
    RunStateSignal::notify();
}

StartedProcess::StartedProcess(const QString& programPath, const QStringList& arguments,
                               const QString& workingFolder, PriorityLevel priority) {
    child.start(programPath, arguments,
                workingFolder.isEmpty() ? appState().appFolder : workingFolder,
                processWindowEvents);
    level.emplace(child.pid());
    // What became of the level is told when the run takes the child over.
    outcome = level->set(priority);
}

bool runPipedProcess(const QString& programPath, const QStringList& arguments,
                     const QString& argumentText, const QString& transcriptPath,
                     const OutputHandler& handler, RunRequests& requests, PriorityLevel priority,
                     const QString& workingFolder, bool* exitedNormally, RunEnd* end,
                     StartedProcess* started) {
    if (exitedNormally)
        *exitedNormally = false;
    if (end)
        *end = RunEnd();
    // One encoder at a time: a second run started from a window event inside this one would
    // nest inside its loop.
    if (g_running)
        throw NumberedError(ErrorNumber::kProcessStart,
                            QCoreApplication::translate(
                                "PipedRun", "Could not create piped process. System error code %1")
                                .arg(EBUSY));
    RunningFlag running;

    const QString folder = workingFolder.isEmpty() ? appState().appFolder : workingFolder;
    requests.PendingPriorityClass.reset();
    QString text = argumentText;
    if (text.isEmpty() || text.at(0) != u' ')
        text.prepend(u' ');

    requests.AbortRequested = false;
    requests.TimeLimitReached = false;
    std::optional<StartedProcess> own;
    if (!started)
        started = &own.emplace(programPath, arguments, folder, priority);
    ChildProcess& child = started->child;
    EncoderPriority& level = *started->level;
    requests.priorityApplied(started->outcome);

    Transcript transcript(transcriptPath, (programPath + text + QStringLiteral("\r\n")).toUtf8());
    VisibleNames names(requests.NamesShown);
    const auto handOn = [&](const QByteArray& shown) {
        transcript.append(shown);
        if (!handler)
            return;
        // A name made visible grows the piece: the handler still gets at most kChunkSize.
        for (qsizetype at = 0; at < shown.size(); at += kChunkSize) {
            // Whatever a handler throws, the output must keep being read or the child would
            // block on a full pipe with nobody reading it: the failing handler only loses its
            // chunk.
            try {
                handler(at == 0 && shown.size() <= kChunkSize ? shown : shown.mid(at, kChunkSize));
            } catch (...) {
            }
        }
    };
    const ChildProcess::ChunkSink deliver = [&](const QByteArray& chunk) {
        handOn(names.feed(chunk));
    };
    // The time limit counts only time in which the child was watched: while this program was
    // stopped (its children with it), the limit waits too.
    QElapsedTimer sinceLastLook;
    sinceLastLook.start();
    auto allowForGaps = [&requests, &sinceLastLook] {
        const qint64 gap = sinceLastLook.restart();
        if (gap > kStoppedGapMs && !requests.TimeLimit.isForever())
            requests.TimeLimit += gap;
    };
    auto flagsWaiting = [&requests, &allowForGaps] {
        allowForGaps();
        return requests.abortWanted() || requests.PendingPriorityClass.has_value() ||
               requests.TimeLimit.hasExpired();
    };

    bool aborted = false;
    for (;;) {
        processWindowEvents();
        child.readAvailable(deliver, kChunkSize, kBurstLimit);
        allowForGaps();
        if (requests.TimeLimit.hasExpired() && !child.hasEnded())
            requests.TimeLimitReached = true;
        if (requests.abortWanted() || requests.TimeLimitReached) {
            child.killGroup();
            aborted = true;
            while (!child.hasEnded()) {
                processWindowEvents();
                child.waitForActivity(kEventSliceMs);
                child.readAvailable(deliver, kChunkSize, kBurstLimit);
            }
            break;
        }
        if (requests.PendingPriorityClass) {
            const PriorityLevel wanted = *requests.PendingPriorityClass;
            requests.PendingPriorityClass.reset();
            requests.priorityApplied(level.set(wanted));
        }
        // Up to 400 ms for the end; output is taken and window events run meanwhile, and a
        // new abort or priority request ends the wait early.
        bool ended = false;
        const QDeadlineTimer deadline(kPassWaitMs);
        while (!(ended = child.hasEnded()) && !flagsWaiting()) {
            const qint64 left = deadline.remainingTime();
            if (left <= 0)
                break;
            // A chatty child writes many small pieces: a moment's pause gathers them, so they
            // are taken in a few reads and not one wake-up each.
            if (child.waitForActivity(static_cast<int>(qMin<qint64>(left, kEventSliceMs))))
                std::this_thread::sleep_for(kGatherTime);
            child.readAvailable(deliver, kChunkSize, kBurstLimit);
            processWindowEvents();
        }
        if (ended)
            break;
    }

    // Drain what the child wrote before it ended.
    child.readAvailable(deliver, kChunkSize, kBurstLimit);
    handOn(names.finish());
    processWindowEvents();

    if (exitedNormally)
        *exitedNormally = !aborted && child.exitedNormally();
    if (end)
        *end = RunEnd{child.exitCode(), child.endSignal()};
    return true;
}

} // namespace PipedRun
