#pragma once

#include "engine/ProgressText.h"
#include "platform/ChildProcess.h"
#include "platform/EncoderPriority.h"
#include "platform/ProcessPriority.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class ChildWatch;
class TranscriptFile;
class VisibleNames;
class QFile;

// How an encoder run ended.
struct JobEnd {
    bool exitedNormally = false; // by itself, status 0, neither aborted nor stalled
    int exitCode = -1;           // the status it ended with by itself, else -1
    int signal = 0;              // the signal that ended it (an abort's included), else 0
    bool aborted = false;
    // Ended after reporting no step forward for this many seconds; 0 when it was not.
    int stalledSeconds = 0;
};

// One encoder run from its start to its reaping, driven by the event loop: its output and its
// end are watched by descriptors, never waited for. The encoder runs in a process group of its
// own (ended with it when the job goes or this program dies); its output goes to a transcript
// (program, option text and a line end, then every byte as read) and out by output() in pieces of
// at most 256 bytes, in both with the names given written with their control characters made
// visible. Abort and priority changes act at once.
class ConversionJob : public QObject {
    Q_OBJECT

  public:
    struct Setup {
        QString program;
        QStringList arguments; // one element per argument, never split or quoted again
        QString argumentText;  // for the transcript
        QString workingFolder;
        QString transcriptFolder; // empty: no transcript
        PriorityLevel priority = PriorityLevel::Normal;
        // Longest time between two steps forward ("time=" growing) before the run is ended.
        std::chrono::milliseconds noProgress{std::chrono::minutes(5)};
        QStringList namesShown;
    };

    // Largest piece of output handed on at once.
    static constexpr qsizetype kChunkSize = 256;

    explicit ConversionJob(Setup setup, QObject* parent = nullptr);
    // Ends the encoder's group when it still runs.
    ~ConversionJob() override;

    // Starts the encoder at the setup's priority; its output waits in its pipe until watch().
    // Fails, saying why, when it cannot start.
    Outcome start();
    // Reads the output and watches the end and the time limit from now on; tells what became of
    // the starting level first.
    void watch();
    // Ends the encoder's whole group; finished() follows once it is reaped.
    void abort();
    void setPriority(PriorityLevel level);
    // Stops (SIGSTOP) or continues (SIGCONT) the encoder's whole group; the time without a step
    // forward does not count while it is stopped. Before start(), the encoder starts stopped.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

    bool isStarted() const { return m_started; }
    bool isWatched() const { return m_watched; }
    bool hasFinished() const { return m_finished; }
    // The run's transcript while the job lives; empty when none is kept.
    QString transcriptPath() const;
    // The level the encoder was started at.
    PriorityLevel startedAt() const { return m_setup.priority; }

  Q_SIGNALS:
    void output(const QByteArray& chunk);
    // After the output of a read that reported a step ("time="), what it reported.
    void stepped(const EncoderStep& step);
    // What became of the starting level and of each later one.
    void priorityApplied(const PriorityOutcome& outcome);
    // Emitted once, after the last output.
    void finished(const JobEnd& end);

  private:
    void readSome();
    void look();
    void handOn(const QByteArray& shown);
    void finish();

    Setup m_setup;
    ChildProcess m_child;
    std::optional<EncoderPriority> m_level;
    PriorityOutcome m_startOutcome;
    std::unique_ptr<TranscriptFile> m_transcriptName;
    std::unique_ptr<QFile> m_transcript;
    std::unique_ptr<VisibleNames> m_names;
    std::unique_ptr<ChildWatch> m_watch; // from watch() on
    QTimer m_tick;                       // the time limit
    QElapsedTimer m_sinceLastLook;
    QElapsedTimer m_sinceProgress;
    QElapsedTimer m_pausedFor;
    qint64 m_allowedMs = 0; // the time limit, grown by the times this program was stopped
    float m_furthest = 0.0f;
    bool m_started = false;
    bool m_watched = false;
    bool m_aborted = false;
    bool m_stalled = false;
    bool m_finished = false;
    bool m_paused = false;
};
