#pragma once

#include "conversion/RunRequests.h"
#include "platform/ProcessPriority.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace modPipes {

// Largest piece of output handed on at once.
inline constexpr qsizetype kChunkSize = 256;

// How a child ended.
struct RunEnd {
    int exitCode = -1; // the status it ended with by itself, else -1
    int signal = 0;    // the signal that ended it (an abort's included), else 0
};

// Receives each chunk of the child's output; may be empty (no handler).
using OutputHandler = std::function<void(const QByteArray& chunk)>;

// Runs programPath with arguments (one element per argument, never split or quoted again) in
// its own process group, keeps window events flowing (at least every 50 ms), writes the
// transcript (programPath + argumentText + CRLF, then every output chunk as read) and hands
// each chunk of at most 256 bytes to handler. The child starts at priority; requests'
// PendingPriorityClass is applied and its AbortRequested and TimeLimit honoured within 400 ms
// (the requests are cleared as the run starts; the time limit is kept);
// requests.priorityApplied hears what became of each level. workingFolder empty: the program
// folder. Returns true once the child has ended; throws NumberedError 2001..2003 when it cannot
// start. exitedNormally (optional) tells whether the child ended by itself with status 0, end
// (optional) how it ended.
bool runPipedProcess(const QString& programPath, const QStringList& arguments,
                     const QString& argumentText, const QString& transcriptPath,
                     const OutputHandler& handler, RunRequests& requests, PriorityLevel priority,
                     const QString& workingFolder, bool* exitedNormally = nullptr,
                     RunEnd* end = nullptr);

// Whether a run is in progress on the calling thread (an aborted run may still be ending).
// Runs on other threads never process window events; give them a workingFolder.
bool isRunning();

} // namespace modPipes
