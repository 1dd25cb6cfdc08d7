#pragma once

// What the progress window (or the command line's signal handling) may ask of a running batch.
class BatchControl {
  public:
    virtual ~BatchControl() = default;

    // The user confirmed an abort: the encoder ends and the batch stops after this file.
    virtual void requestAbort() = 0;
    // Priority list index for the running encoder and every later one of the batch.
    virtual void setPriority(int index) = 0;
    // When-done list index, read when the batch completes.
    virtual void setWhenDone(int index) = 0;
};
