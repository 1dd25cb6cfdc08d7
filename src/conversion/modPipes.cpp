#include "conversion/modPipes.h"

#include "app/AppState.h"
#include "app/NumberedError.h"
#include "conversion/modConvert.h"
#include "platform/ChildProcess.h"
#include "platform/ProcessPriority.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>

namespace modPipes {

namespace {

// Window events flow at least this often, so the windows' 10 ms timers keep their pace.
constexpr int kEventSliceMs = 10;
constexpr int kPassWaitMs = 400; // longest wait for the child's end in one pass
// Upper bound of one read burst: far more than a pipe holds, small enough that a child that
// never stops writing still lets the window events through.
constexpr qsizetype kBurstLimit = 1024 * 1024;

bool g_running = false;

struct RunningFlag {
    RunningFlag() { g_running = true; }
    ~RunningFlag() { g_running = false; }
};

void processWindowEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The run's transcript. A transcript that cannot be written is simply not kept.
class Transcript {
  public:
    Transcript(const QString& path, const QByteArray& firstLine) : m_file(path) {
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            m_file.write(firstLine);
    }
    void append(const QByteArray& chunk) {
        if (m_file.isOpen())
            m_file.write(chunk);
    }

  private:
    QFile m_file;
};

// The nice value right after the start. Applied twice, so a thread the child makes while
// the first pass runs is caught by the second.
void applyStartingNice(pid_t pid, int nice) {
    if (nice == niceOfThread(0))
        return; // inherited already
    applyNiceToProcess(pid, nice);
    applyNiceToProcess(pid, nice);
}

} // namespace

qint32 priorityClassOf(qint32 priorityIndex) {
    switch (priorityIndex) {
    case 0:
        return HIGH_PRIORITY_CLASS;
    case 1:
        return ABOVE_NORMAL_PRIORITY_CLASS;
    case 3:
        return BELOW_NORMAL_PRIORITY_CLASS;
    case 4:
        return IDLE_PRIORITY_CLASS;
    default:
        return NORMAL_PRIORITY_CLASS;
    }
}

void handlePipeOutput(const QByteArray& chunk, qint32 handlerCode) {
    if (handlerCode == kHandlerProgress)
        modConvert::parseProgress(chunk);
}

bool isRunning() {
    return g_running;
}

bool runPipedProcess(const QString& programPath, const QStringList& arguments,
                     const QString& argumentText, const QString& transcriptPath, qint32 handlerCode,
                     qint32 priority, const QString& workingFolder, bool* exitedNormally) {
    OutputHandler handler;
    if (handlerCode != kHandlerNone)
        handler = [handlerCode](const QByteArray& chunk) { handlePipeOutput(chunk, handlerCode); };
    return runPipedProcess(programPath, arguments, argumentText, transcriptPath, handler, priority,
                           workingFolder, exitedNormally);
}

bool runPipedProcess(const QString& programPath, const QStringList& arguments,
                     const QString& argumentText, const QString& transcriptPath,
                     const OutputHandler& handler, qint32 priority, const QString& workingFolder,
                     bool* exitedNormally) {
    if (exitedNormally)
        *exitedNormally = false;
    // The flags are global: a second run started from a window event inside this one would
    // take them over.
    if (g_running)
        throw NumberedError(2003,
                            QStringLiteral("Could not create piped process. System error code ") +
                                QString::number(EBUSY));
    RunningFlag running;
    AppState& s = appState();

    const QString folder = workingFolder.isEmpty() ? s.AppFolder : workingFolder;
    s.PendingPriorityClass = -1;
    QString text = argumentText;
    if (text.isEmpty() || text.at(0) != u' ')
        text.prepend(u' ');

    ChildProcess child;
    s.AbortRequested = false;
    child.start(programPath, arguments, folder);
    applyStartingNice(child.pid(), niceForPriorityClass(priorityClassOf(priority)));

    Transcript transcript(transcriptPath, (programPath + text + QStringLiteral("\r\n")).toUtf8());
    const ChildProcess::ChunkSink deliver = [&](const QByteArray& chunk) {
        transcript.append(chunk);
        if (!handler)
            return;
        // A failing handler loses its chunk; the output must keep being read.
        try {
            handler(chunk);
        } catch (...) {
        }
    };
    auto flagsWaiting = [&s] { return s.AbortRequested || s.PendingPriorityClass != -1; };

    bool aborted = false;
    for (;;) {
        processWindowEvents();
        child.readAvailable(deliver, kChunkSize, kBurstLimit);
        if (s.AbortRequested) {
            child.killGroup();
            aborted = true;
            while (!child.hasEnded()) {
                processWindowEvents();
                child.waitForActivity(kEventSliceMs);
                child.readAvailable(deliver, kChunkSize, kBurstLimit);
            }
            break;
        }
        if (s.PendingPriorityClass != -1) {
            applyNiceToProcessGroup(child.pid(), niceForPriorityClass(s.PendingPriorityClass));
            s.PendingPriorityClass = -1;
        }
        // Up to 400 ms for the end; output is taken and window events run meanwhile, and a
        // new abort or priority request ends the wait early.
        bool ended = false;
        const QDeadlineTimer deadline(kPassWaitMs);
        while (!(ended = child.hasEnded()) && !flagsWaiting()) {
            const qint64 left = deadline.remainingTime();
            if (left <= 0)
                break;
            child.waitForActivity(static_cast<int>(qMin<qint64>(left, kEventSliceMs)));
            child.readAvailable(deliver, kChunkSize, kBurstLimit);
            processWindowEvents();
        }
        if (ended)
            break;
    }

    // Drain what the child wrote before it ended.
    child.readAvailable(deliver, kChunkSize, kBurstLimit);
    processWindowEvents();

    if (exitedNormally)
        *exitedNormally = !aborted && child.exitedNormally();
    return true;
}

} // namespace modPipes
