#pragma once

#include "engine/BatchControl.h"
#include "engine/BatchInputs.h"
#include "engine/BatchRequest.h"
#include "engine/BatchResult.h"
#include "engine/OrderedLog.h"
#include "engine/ProgressTracker.h"
#include "engine/WrittenFileCheck.h"
#include "platform/EncoderPriority.h"
#include "platform/LogindPower.h"
#include "probe/VideoInfo.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <map>
#include <memory>

class OutputNamer;
class ProbeQueue;
struct EncoderStep;
struct JobEnd;

// Runs a batch by events: up to the request's files at once, each by a conversion job whose
// output, written to a staged name beside its output name, is checked by the probe and only
// then moved into place. Names are decided in list order, so several files at once take the
// names one after another would. While a file's output is checked, the next file's encoder
// already starts, showing and logging nothing before its turn. Files still being probed join
// the batch in their order as they are known. The queue only schedules: the names come from an
// OutputNamer, the log is an OrderedLog, the checks a WrittenFileCheck and the progress a
// ProgressTracker. It tells what happens by signals and never shows anything itself. One queue
// runs one batch.
class BatchQueue : public QObject, public BatchControl {
    Q_OBJECT

  public:
    explicit BatchQueue(QObject* parent = nullptr);
    // Ends whatever still runs; nothing it started is left behind.
    ~BatchQueue() override;

    // Starts the batch; false when there is nothing to convert or it has run.
    // arriving (optional): a queue still probing further files; no output lands on any of them.
    // The first signals may come before this returns.
    bool start(BatchRequest request, ProbeQueue* arriving = nullptr);

    // Files converted at once.
    int jobs() const { return m_jobs; }
    const BatchRequest& request() const { return m_request; }
    const BatchResult& result() const { return m_result; }
    WhenDone whenDone() const { return m_whenDone; }
    PriorityLevel priority() const { return m_priority; }

    // BatchControl
    void requestAbort() override;
    void setPriority(PriorityLevel level) override;
    void setWhenDone(WhenDone choice) override { m_whenDone = choice; }
    // Paused, every encoder's process group is stopped, no file starts, the batch's clock
    // stands still and the machine may sleep; going on undoes each.
    void setPaused(bool paused) override;
    bool isPaused() const { return m_paused; }

    // The batch grows: paths are probed as the file list probes them and the valid files join
    // its end in their order, converted with its preset; the others are told by fileRejected().
    // False when the batch takes no more files (it is ending, or it converts to one exact name).
    bool appendFiles(const QStringList& paths);
    // Whether the file at index still waits for its turn (it may be moved or removed).
    bool isWaiting(qsizetype index) const;
    // A waiting file leaves the batch (fileRemoved), or takes another waiting place (fileMoved).
    bool removeWaiting(qsizetype index);
    bool moveWaiting(qsizetype from, qsizetype to);
    // A file being converted or checked ends now as skipped; its staged output goes.
    bool skipRunning(qsizetype index);

    // What became of a level for one of the batch's encoders (its jobs tell it): the list shows
    // the level in force; a refusal is told once, and the encoders' status lines wait a while.
    void priorityApplied(const PriorityOutcome& outcome);

  Q_SIGNALS:
    // A line for the progress list before the first file (the log cannot be kept).
    void noticed(const QString& line);
    // A file joins the batch at index (in list order).
    void fileJoined(qsizetype index, const VideoInfoPtr& video);
    // A waiting file left the batch; the files after it move up one place.
    void fileRemoved(qsizetype index);
    // A waiting file moved from one place to another (the places of the list after the move).
    void fileMoved(qsizetype from, qsizetype to);
    void pausedChanged(bool paused);
    // The batch's length in whole media seconds of the files known so far.
    void totalChanged(int totalSeconds);
    void fileStarted(qsizetype index, const VideoInfoPtr& video);
    void progressed(const BatchProgress& progress);
    // The encoder's current status line, or why a priority was not applied.
    void statusLine(const QString& text);
    // The priority in force for the encoder last told about.
    void priorityInForce(PriorityLevel level);
    void fileEnded(qsizetype index, const FileOutcome& outcome);
    // A file still being probed that cannot be converted; told between files.
    void fileRejected(const VideoInfoPtr& video);
    // Something the user is told at once, beside the progress list ("Convert video error: ...").
    void convertError(const QString& message);
    // The batch has ended (result.aborted when the user stopped it).
    void batchEnded(const BatchResult& result);

  private:
    struct FileRun;
    enum class Stage { Ahead, Encoding, Checking };

    void pump();
    void schedulePump();
    void join(const VideoInfoPtr& video);
    void arrived(const VideoInfoPtr& video);
    void countFiles();
    // Probes the paths appended since the last probe began, after it.
    void probeAppended();
    // Encoders started ahead go: the file after the one shown may be another now.
    void dropAhead();
    // The namer knows every input, those appended too.
    void makeNamer();
    // Inputs, names and the log before the first file; the folder's housekeeping.
    void prepareOutputs();
    void showFile(qsizetype index);
    void startAhead(qsizetype index);
    bool beginEncoding(FileRun& run);
    // An encoder started ahead goes when its level or its name no longer holds.
    void keepOrDropAhead(FileRun& run);
    // The file's name and staged output; false with the reason set.
    bool stageOutput(FileRun& run);
    void output(FileRun& run, const QByteArray& chunk);
    void stepped(FileRun& run, const EncoderStep& step);
    void jobFinished(FileRun& run, const JobEnd& end);
    void checked(qsizetype index, const VideoInfoPtr& written);
    bool moveIntoPlace(FileRun& run);
    void endFile(qsizetype index, bool done);
    void tellProgress(const FileRun& run, bool moved);
    void tellRejections();
    void finish();

    // The names other files of the batch hold (withOthers: those converting at the same time
    // too).
    QSet<QString> namesGiven(const FileRun& run, bool withOthers) const;
    std::unique_ptr<FileRun> makeRun(qsizetype index);
    Outcome startJob(FileRun& run);
    // The file fails before its encoder runs; told is what the user is told at once, reason
    // (when other) what its line and the log say.
    bool failBeforeEncoding(FileRun& run, const QString& told, const QString& reason = {});
    double mediaDone() const;

    BatchRequest m_request;
    int m_jobs = 1;
    bool m_running = false;
    bool m_ran = false;
    bool m_aborted = false;
    bool m_ending = false;
    bool m_pumpQueued = false;
    bool m_paused = false;
    PriorityLevel m_priority = PriorityLevel::Normal;
    WhenDone m_whenDone = WhenDone::Nothing;

    QPointer<ProbeQueue> m_arriving;
    QList<QMetaObject::Connection> m_arrivalConnections;
    std::unique_ptr<ProbeQueue> m_appending; // probing appended files
    QStringList m_toAppend;                  // appended while another probe ran
    QStringList m_inputPaths;
    QList<VideoInfoPtr> m_videos;
    QList<VideoInfoPtr> m_rejections; // waiting to be told between files
    qsizetype m_nextToShow = 0;
    std::map<qsizetype, std::unique_ptr<FileRun>> m_runs;

    BatchInputs m_inputs;
    std::unique_ptr<OutputNamer> m_namer;
    // Names of outputs put in place; no other file of the batch takes one, overwriting or not.
    QSet<QString> m_outputNames;
    BatchResult m_result;
    OrderedLog m_log;
    ProgressTracker m_progress;
    KeepAwakeLock m_keepAwake;
    WrittenFileCheck m_checks;

    // Until then the encoders' status lines wait: why a priority was not applied is read first.
    QDeadlineTimer m_statusHeldUntil;
    std::optional<PriorityOutcome> m_refusalTold;
};
