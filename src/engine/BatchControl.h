#pragma once

#include "engine/WhenDone.h"
#include "platform/ProcessPriority.h"

// What the progress window (or the command line's signal handling) may ask of a running batch.
class BatchControl {
  public:
    virtual ~BatchControl() = default;

    // The user confirmed an abort: the encoder ends and the batch stops after this file.
    virtual void requestAbort() = 0;
    // For the running encoder and every later one of the batch.
    virtual void setPriority(PriorityLevel level) = 0;
    // Read when the batch completes.
    virtual void setWhenDone(WhenDone choice) = 0;
    // Stops or continues every encoder of the batch and its clock.
    virtual void setPaused(bool paused) = 0;
};
