#pragma once

#include "engine/BatchControl.h"
#include "engine/BatchModel.h"
#include "engine/BatchRequest.h"
#include "engine/BatchResult.h"
#include "engine/ProgressShown.h"
#include "probe/VideoInfo.h"

#include <QObject>
#include <QPointer>

class BatchQueue;
class ProbeQueue;

// The home of the batches a front end runs, one at a time: it takes a request, runs it in a
// queue of its own and tells the front ends what happens, as a model of the batch's files and
// as events, with the progress in the words every front end shows. Priority and when-done come
// with the request and are then changed live here. It shows nothing itself: what the user must
// be told at once comes as convertError().
class BatchSession : public QObject, public BatchControl {
    Q_OBJECT
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

  public:
    explicit BatchSession(QObject* parent = nullptr);
    // Ends a batch that still runs; nothing it started is left behind.
    ~BatchSession() override;

    // Starts request's batch: false when it has no files or a batch runs. started() comes
    // before any other event of the batch, and events may come before this returns.
    // arriving (optional): a queue still probing further files of the batch.
    bool start(BatchRequest request, ProbeQueue* arriving = nullptr);
    bool isRunning() const { return m_running; }

    // Files converted at once by the batch running (or last run).
    int jobs() const { return m_jobs; }
    PriorityLevel priority() const { return m_priority; }
    WhenDone whenDone() const { return m_whenDone; }
    BatchModel& model() { return m_model; }
    // The last step told.
    const ProgressShown& progress() const { return m_progress; }

    // BatchControl
    void requestAbort() override;
    void setPriority(PriorityLevel level) override;
    void setWhenDone(WhenDone choice) override { m_whenDone = choice; }
    void setPaused(bool paused) override;
    bool isPaused() const;

    // The running batch grows: paths are probed first as the file list probes them, and the
    // valid files join its end in their order with its preset (the others come as
    // fileRejected()). False when no batch runs or it takes no more files.
    bool appendFiles(const QStringList& paths);
    // By the model's rows: a waiting file leaves the batch or takes another waiting place; the
    // file converting is skipped (its staged output goes). False when the row does not allow it.
    bool isWaiting(int row) const;
    bool removeWaiting(int row);
    bool moveWaiting(int from, int to);
    bool skipRunning(int row);

  Q_SIGNALS:
    void runningChanged(bool running);
    void pausedChanged(bool paused);
    // A batch begins; its events follow.
    void started();
    // A line for the progress list before the first file (the log cannot be kept).
    void noticed(const QString& line);
    // The batch's length in whole media seconds of the files known so far.
    void totalChanged(int totalSeconds);
    void fileStarted(qsizetype index, const VideoInfoPtr& video);
    void progressed(const ProgressShown& progress);
    // The encoder's current status line, or why a priority was not applied.
    void statusLine(const QString& text);
    // The priority in force for the encoder last told about.
    void priorityInForce(PriorityLevel level);
    void fileEnded(qsizetype index, const FileOutcome& outcome);
    // A file still being probed that cannot be converted; told between files.
    void fileRejected(const VideoInfoPtr& video);
    // To be shown to the user beside the progress, without holding the batch up.
    void convertError(const QString& message);
    // The batch has ended (result.aborted when the user stopped it).
    void ended(const BatchResult& result);

  private:
    void follow(BatchQueue& queue);
    void queueEnded(const BatchResult& result);

    QPointer<BatchQueue> m_queue;
    BatchModel m_model;
    ProgressShown m_progress;
    int m_barMaximum = 0;
    int m_jobs = 1;
    bool m_running = false;
    PriorityLevel m_priority = PriorityLevel::Normal;
    WhenDone m_whenDone = WhenDone::Nothing;
};
