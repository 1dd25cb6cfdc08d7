#pragma once

#include "platform/EncoderPriority.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <atomic>
#include <optional>

// What the user asks of a running encoder. The runner acts on both within one pass of its
// loop: it ends the encoder on an abort and applies a pending priority once.
struct RunRequests {
    virtual ~RunRequests() = default;

    bool AbortRequested = false;
    std::optional<PriorityLevel> PendingPriorityClass;
    // The caller's limit for the run: once it passes, the runner ends the encoder as on an abort
    // and sets TimeLimitReached (cleared as a run starts). AbortRequested stays as it was.
    QDeadlineTimer TimeLimit{QDeadlineTimer::Forever};
    bool TimeLimitReached = false;
    // A stop asked from another thread: acted on as an abort.
    const std::atomic_bool* StopFlag = nullptr;
    // The files the run was given: where the child's output quotes one, the transcript and the
    // handler get it with its control characters made visible.
    QStringList NamesShown;

    bool abortWanted() const { return AbortRequested || (StopFlag && StopFlag->load()); }

    // What became of the starting level and of each pending one, as the runner applied them.
    virtual void priorityApplied(const PriorityOutcome& /*outcome*/) {}
};
