#pragma once

#include "conversion/BatchControl.h"
#include "conversion/BatchResult.h"
#include "conversion/RunRequests.h"
#include "conversion/clsVideoInfo.h"
#include "presets/clsPreset.h"

#include <QDeadlineTimer>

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

    VideoInfoPtr CurrentVideo;
    PresetPtr CurrentPreset;
    qint32 TotalSeconds = 0; // the bar's maximum
    qint32 DoneSeconds = 0;  // durations of the files before the current one
    bool BatchAborted = false;
    // The level every encoder run of the batch starts at: the one the user chose, or, after a
    // level could not be applied, the one in force.
    PriorityLevel Priority = PriorityLevel::Normal;
    int WhenDoneIndex = -1;
    // Until then the detail line keeps saying why a priority was not applied; the encoder's
    // status lines wait.
    QDeadlineTimer detailHeldUntil;

    BatchResult result;

    void requestAbort() override;
    void setPriority(int index) override;
    void setWhenDone(int index) override { WhenDoneIndex = index; }
    void priorityApplied(const PriorityOutcome& outcome) override;
};
