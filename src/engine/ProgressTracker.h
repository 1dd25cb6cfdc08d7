#pragma once

#include "engine/BatchClock.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QtGlobal>

#include <optional>

// How far a batch is, as the engine tells it after each step forward.
struct BatchProgress {
    // Position of the file last started, from 1 (0: none yet), and the batch's number of files.
    int filePosition = 0;
    int fileCount = 0;
    qint64 elapsedSeconds = 0;
    std::optional<qint64> secondsLeft; // once an estimate has settled and the total is known
    qsizetype fileIndex = -1;          // of the file the step belongs to, in list order
    int filePercent = 0;               // of that file
    // Media seconds of the whole batch converted, when the step moved them.
    std::optional<double> mediaSeconds;
    // Share of the whole batch converted (of its whole seconds), once its total is known.
    std::optional<double> fraction;
};
Q_DECLARE_METATYPE(BatchProgress)

// Counts a batch's media seconds, known and done, and its files, and makes the progress it tells
// of them (with the clock's estimate of the time left).
class ProgressTracker {
  public:
    void start();

    // A file joins the batch; returns the batch's length in whole seconds of the files known.
    qint32 fileJoined(qint64 seconds);
    // A file that never started leaves the batch; returns the batch's length as fileJoined.
    qint32 fileLeft(qint64 seconds);
    // count files in all, complete once no more can come.
    void setFileCount(qsizetype count, bool complete);
    bool totalComplete() const { return m_totalComplete; }
    qint32 totalSeconds() const { return m_totalSeconds; }

    // The file at position (from 1) begins with mediaDone of the batch's media behind it.
    void fileStarted(int position, double mediaDone);
    // A file of seconds has ended, whatever became of it.
    void fileEnded(qint64 seconds);
    // Media seconds of the files ended.
    double doneSeconds() const { return m_doneSeconds; }

    // A step of the current file: fileSeconds long, fileDone of it converted, mediaDone of the
    // whole batch (with the files converting at the same time). moved: the step moved media.
    BatchProgress step(double fileSeconds, double fileDone, double mediaDone, bool moved);
    // The batch's clock stands still while it is paused: neither the time elapsed nor the
    // estimate counts the pause.
    void setPaused(bool paused);

    // Where an aborted batch stopped, without an estimate.
    BatchProgress stopped();
    // The whole batch done.
    BatchProgress finished();

  private:
    qint64 nowMs() const;

    qint32 m_totalSeconds = 0;
    bool m_totalComplete = true;
    qint32 m_doneSeconds = 0;
    int m_filePosition = 0;
    int m_fileCount = 0;
    BatchClock m_clock;
    QElapsedTimer m_wall;
    qint64 m_pausedMs = 0;    // of the pauses that have ended
    qint64 m_pausedAtMs = -1; // on the wall clock, while paused
};
