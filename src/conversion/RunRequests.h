#pragma once

#include "platform/EncoderPriority.h"

#include <optional>

// What the user asks of a running encoder. The runner acts on both within one pass of its
// loop: it ends the encoder on an abort and applies a pending priority once.
struct RunRequests {
    virtual ~RunRequests() = default;

    bool AbortRequested = false;
    std::optional<PriorityLevel> PendingPriorityClass;

    // What became of the starting level and of each pending one, as the runner applied them.
    virtual void priorityApplied(const PriorityOutcome& /*outcome*/) {}
};
