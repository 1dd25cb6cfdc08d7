#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace modPipes {

// Priority classes of the priority list (index 0..4); the runner applies them as nice values.
inline constexpr qint32 HIGH_PRIORITY_CLASS = 0x80;
inline constexpr qint32 ABOVE_NORMAL_PRIORITY_CLASS = 0x8000;
inline constexpr qint32 NORMAL_PRIORITY_CLASS = 0x20;
inline constexpr qint32 BELOW_NORMAL_PRIORITY_CLASS = 0x4000;
inline constexpr qint32 IDLE_PRIORITY_CLASS = 0x40;

// Index 0..4 to its class; any other index gives the normal class.
qint32 priorityClassOf(qint32 priorityIndex);

inline constexpr qint32 kHandlerNone = 0;
inline constexpr qint32 kHandlerProgress = 8;

// Largest piece of output handed on at once.
inline constexpr qsizetype kChunkSize = 256;

// Runs programPath with arguments (one element per argument, never split or quoted again) in
// its own process group, keeps window events flowing (at least every 50 ms), writes the
// transcript (programPath + argumentText + CRLF, then every output chunk as read), hands each
// chunk of at most 256 bytes to the handler, applies appState().PendingPriorityClass and
// honours appState().AbortRequested within 400 ms. priority is the starting priority index.
// workingFolder empty: the program folder. Returns true once the child has ended; throws
// NumberedError 2001..2003 when it cannot start. exitedNormally (optional) tells whether the
// child ended by itself with status 0.
bool runPipedProcess(const QString& programPath, const QStringList& arguments,
                     const QString& argumentText, const QString& transcriptPath, qint32 handlerCode,
                     qint32 priority, const QString& workingFolder, bool* exitedNormally = nullptr);

// The same with the output handler given directly (empty: none).
using OutputHandler = std::function<void(const QByteArray& chunk)>;
bool runPipedProcess(const QString& programPath, const QStringList& arguments,
                     const QString& argumentText, const QString& transcriptPath,
                     const OutputHandler& handler, qint32 priority, const QString& workingFolder,
                     bool* exitedNormally = nullptr);

// Hands one chunk to the handler named by handlerCode (8: the progress parser).
void handlePipeOutput(const QByteArray& chunk, qint32 handlerCode);

// Whether a run is in progress (an aborted run may still be ending).
bool isRunning();

} // namespace modPipes
