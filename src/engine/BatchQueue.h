#pragma once

#include "engine/BatchClock.h"
#include "engine/BatchControl.h"
#include "engine/BatchInputs.h"
#include "engine/BatchRequest.h"
#include "engine/BatchResult.h"
#include "engine/ConversionLog.h"
#include "platform/EncoderPriority.h"
#include "platform/LogindPower.h"
#include "probe/VideoInfo.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

#include <atomic>
#include <map>
#include <memory>

class ProbeQueue;
struct JobEnd;

// How far a batch is, as the engine tells it after each step forward.
struct BatchProgress {
    // Position of the file last started, from 1 (0: none yet), and the batch's number of files.
    int filePosition = 0;
    int fileCount = 0;
    qint64 elapsedSeconds = 0;
    std::optional<qint64> secondsLeft; // once an estimate has settled and the total is known
    int filePercent = 0;               // of the file the step belongs to
    // Media seconds of the whole batch converted, when the step moved them.
    std::optional<double> mediaSeconds;
    // Share of the whole batch converted (of its whole seconds), once its total is known.
    std::optional<double> fraction;
};
Q_DECLARE_METATYPE(BatchProgress)

// Runs a batch by events: up to the request's files at once, each by a conversion job whose
// output, written to a staged name beside its output name, is checked by the probe and only
// then moved into place. Names are decided in list order, so several files at once take the
// names one after another would. While a file's output is checked, the next file's encoder
// already starts, showing and logging nothing before its turn. Files still being probed join
// the batch in their order as they are known. The conversion log keeps each file's records
// together, in list order. The queue tells what happens by signals; it never shows anything
// itself, except the message of a file that could not be converted at all.
class BatchQueue : public QObject, public BatchControl {
    Q_OBJECT

  public:
    explicit BatchQueue(QObject* parent = nullptr);
    // Ends whatever still runs; nothing it started is left behind.
    ~BatchQueue() override;

    // Starts the batch; false when there is nothing to convert (the user is asked for files).
    // arriving (optional): a queue still probing further files; no output lands on any of them.
    // The first signals may come before this returns.
    bool start(BatchRequest request, ProbeQueue* arriving = nullptr);

    // Files converted at once.
    int jobs() const { return m_jobs; }
    const BatchRequest& request() const { return m_request; }
    const BatchResult& result() const { return m_result; }
    int whenDone() const { return m_whenDone; }

    // BatchControl
    void requestAbort() override;
    void setPriority(int index) override;
    void setWhenDone(int index) override { m_whenDone = index; }

    // What became of a level for one of the batch's encoders (its jobs tell it): the list shows
    // the level in force; a refusal is told once, and the encoders' status lines wait a while.
    void priorityApplied(const PriorityOutcome& outcome);

  Q_SIGNALS:
    // A line for the progress list before the first file (the log cannot be kept).
    void noticed(const QString& line);
    // The batch's length in whole media seconds of the files known so far.
    void totalChanged(int totalSeconds);
    void fileStarted(qsizetype index, const VideoInfoPtr& video);
    void progressed(const BatchProgress& progress);
    // The encoder's current status line, or why a priority was not applied.
    void statusLine(const QString& text);
    // The priority in force for the encoder last told about, as a priority list index.
    void priorityInForce(int index);
    void fileEnded(qsizetype index, const FileOutcome& outcome);
    // A file still being probed that cannot be converted; told between files.
    void fileRejected(const VideoInfoPtr& video);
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
    void showFile(qsizetype index);
    void startAhead(qsizetype index);
    bool beginEncoding(FileRun& run);
    void output(FileRun& run, const QByteArray& chunk);
    void jobFinished(FileRun& run, const JobEnd& end);
    void checked(qsizetype index, const VideoInfoPtr& written);
    bool moveIntoPlace(FileRun& run);
    // The checks of an exact output name before converting; false with the reason set.
    bool exactOutputReady(FileRun& run);
    static QString asTheUserKnowsIt(QString reason, const FileRun& run);
    void endFile(qsizetype index, bool done);
    void tellProgress(const FileRun& run, bool moved);
    void tellRejections();
    void finish();

    QString outputPathFor(const FileRun& run, bool withOthers) const;
    std::unique_ptr<FileRun> makeRun(qsizetype index);
    bool startJob(FileRun& run);
    // The log: only the earliest file shown writes it; the others keep their records until then.
    bool ownsLog(const FileRun& run) const;
    void logRecord(FileRun& run, const QString& text);
    void logOutput(FileRun& run, const QByteArray& chunk);
    void logLines(FileRun& run, const QByteArray& lines);
    void handLogOn();
    double mediaDone() const;
    qint64 nowMs() const { return m_wall.isValid() ? m_wall.elapsed() : 0; }

    BatchRequest m_request;
    int m_jobs = 1;
    bool m_running = false;
    bool m_aborted = false;
    bool m_ending = false;
    bool m_pumpQueued = false;
    PriorityLevel m_priority = PriorityLevel::Normal;
    int m_whenDone = -1;

    QPointer<ProbeQueue> m_arriving;
    QList<QMetaObject::Connection> m_arrivalConnections;
    QList<VideoInfoPtr> m_videos;
    QList<VideoInfoPtr> m_rejections; // waiting to be told between files
    qsizetype m_nextToShow = 0;
    std::map<qsizetype, std::unique_ptr<FileRun>> m_runs;
    // Log records of files that ended while an earlier one still wrote the log.
    std::map<qsizetype, QList<std::pair<bool, QByteArray>>> m_heldLogs;

    BatchInputs m_inputs;
    // Names of outputs put in place; no other file of the batch takes one, overwriting or not.
    QSet<QString> m_outputNames;
    BatchResult m_result;
    ConversionLog::LogFile m_log;
    KeepAwakeLock m_keepAwake;

    qint32 m_totalSeconds = 0;
    bool m_totalComplete = true;
    qint32 m_doneSeconds = 0; // durations of the files ended
    int m_filePosition = 0;
    int m_fileCount = 0;
    BatchClock m_clock;
    QElapsedTimer m_wall;
    // Until then the encoders' status lines wait: why a priority was not applied is read first.
    QDeadlineTimer m_statusHeldUntil;
    std::optional<PriorityOutcome> m_refusalTold;

    QThreadPool m_checks;
    std::shared_ptr<std::atomic_bool> m_stopChecks;
};
