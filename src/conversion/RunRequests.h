#pragma once

#include "platform/ProcessPriority.h"

#include <optional>

// What the user asks of a running encoder. The runner acts on both within one pass of its
// loop: it ends the encoder on an abort and applies a pending priority once.
struct RunRequests {
    bool AbortRequested = false;
    std::optional<PriorityLevel> PendingPriorityClass;
};
