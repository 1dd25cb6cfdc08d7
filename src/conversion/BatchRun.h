#pragma once

#include "conversion/BatchClock.h"
#include "conversion/BatchControl.h"
#include "conversion/BatchInputs.h"
#include "conversion/BatchResult.h"
#include "conversion/RunRequests.h"
#include "conversion/VideoInfo.h"
#include "conversion/ConversionLog.h"
#include "presets/Preset.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <optional>

class BatchHost;
class ProgressView;

// One batch from its start to its result: the values the batch driver, the runner and the
// progress parser share, and the user's requests from the progress window. convertFiles makes
// one and hands it down by reference.
class BatchRun : public RunRequests, public BatchControl {
  public:
    BatchRun(BatchHost& host, ProgressView& view) : host(host), view(view) {}

    BatchHost& host;
    ProgressView& view;

    // Every file of the batch: nothing the batch writes or deletes may be one of them.
    BatchInputs Inputs;
    // The names of the outputs the batch has put in place (in a part of a larger batch, also
    // the names the files before its own take): no other file of the batch may take one,
    // overwriting or not.
    QSet<QString> OutputNames;
    VideoInfoPtr CurrentVideo;
    PresetPtr CurrentPreset;
    qint32 TotalSeconds = 0; // the bar's maximum
    // False while files still being probed may join the batch: TotalSeconds is a part then.
    bool TotalComplete = true;
    qint32 DoneSeconds = 0; // durations of the files before the current one
    bool BatchAborted = false;
    // The level the user chose: every encoder run of the batch starts at it, even after a running
    // one could not be brought to it (that one keeps the level it has).
    PriorityLevel Priority = PriorityLevel::Normal;
    int whenDoneIndex = -1;
    // Until then the detail line keeps saying why a priority was not applied; the encoder's
    // status lines wait.
    QDeadlineTimer detailHeldUntil;

    BatchResult result;
    // The conversion log, kept open from the batch's first record to its end.
    ConversionLog::LogFile log;

    // Position of CurrentVideo in the batch, from 1, and the batch's number of files.
    int FilePosition = 0;
    int FileCount = 0;
    BatchClock clock;

    // Starts the batch's wall clock.
    void startClock();
    // Tells the view the file's position, the times and the current file's bar, with
    // fileSecondsDone of CurrentVideo converted.
    void showTiming(double fileSecondsDone);
    // The same once every file is converted: nothing left to estimate.
    void showFinished();
    // The same when the batch stops before its end: the position and time so far, no estimate.
    void showStopped();

    void requestAbort() override;
    void setPriority(int index) override;
    void setWhenDone(int index) override { whenDoneIndex = index; }
    void priorityApplied(const PriorityOutcome& outcome) override;

  private:
    QElapsedTimer m_wall;
    // The refusal last told, until a level applies: a new encoder refused the same level again
    // is not told again.
    std::optional<PriorityOutcome> m_refusalTold;
};
