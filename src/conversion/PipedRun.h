#pragma once

#include "conversion/RunRequests.h"
#include "platform/ChildProcess.h"
#include "platform/EncoderPriority.h"
#include "platform/ProcessPriority.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace PipedRun {

// Largest piece of output handed on at once.
inline constexpr qsizetype kChunkSize = 256;

// How a child ended.
struct RunEnd {
    int exitCode = -1; // the status it ended with by itself, else -1
    int signal = 0;    // the signal that ended it (an abort's included), else 0
};

// Receives each chunk of the child's output; may be empty (no handler).
using OutputHandler = std::function<void(const QByteArray& chunk)>;

// A child started ahead of its run, at the level it is to run at: it works on, its output
// waiting in its pipe, until runPipedProcess takes it over; ended with its group when the object
// goes untaken.
struct StartedProcess {
    // Throws NumberedError 2001..2003 when the program cannot start. workingFolder empty: the
    // program folder.
    StartedProcess(const QString& programPath, const QStringList& arguments,
                   const QString& workingFolder, PriorityLevel priority);

    ChildProcess child;
    std::optional<EncoderPriority> level;
    PriorityOutcome outcome; // of the level it started at
};

// Runs programPath with arguments (one element per argument, never split or quoted again) in
// its own process group, keeps window events flowing (at least every 50 ms), writes the
// transcript (programPath + argumentText + CRLF, then every output chunk as read) and hands
// each chunk of at most 256 bytes to handler; in both, the names of requests.NamesShown are
// written with their control characters made visible. The child starts at priority; requests'
// PendingPriorityClass is applied and its AbortRequested and TimeLimit honoured within 400 ms
// (the requests are cleared as the run starts; the time limit is kept);
// requests.priorityApplied hears what became of each level. workingFolder empty: the program
// folder. Returns true once the child has ended; throws NumberedError 2001..2003 when it cannot
// start. exitedNormally (optional) tells whether the child ended by itself with status 0, end
// (optional) how it ended. started (optional): the same program already started, which this
// run takes over at the level it was started at instead of starting it; its output so far is
// handed on first.
bool runPipedProcess(const QString& programPath, const QStringList& arguments,
                     const QString& argumentText, const QString& transcriptPath,
                     const OutputHandler& handler, RunRequests& requests, PriorityLevel priority,
                     const QString& workingFolder, bool* exitedNormally = nullptr,
                     RunEnd* end = nullptr, StartedProcess* started = nullptr);

// Whether a run is in progress on the calling thread (an aborted run may still be ending).
// Runs on other threads never process window events; give them a workingFolder.
bool isRunning();

// Counts as a run on the calling thread for the object's life: work that lets window events
// through while it waits (a probe of the worker) keeps a second run from starting inside it.
class RunMark {
  public:
    RunMark();
    ~RunMark();
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

  private:
    bool m_before;
};

} // namespace PipedRun
