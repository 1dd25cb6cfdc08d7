#pragma once

#include <QtGlobal>

#include <optional>

// The wall time of a batch and its estimate of the time left, from the media seconds done per
// wall second: since the start until a file has ended, then over the whole files done, so that
// the start-up and check of each file (which the encoder does not report) weigh as they do.
class BatchClock {
  public:
    void start(qint64 nowMs);
    // mediaDone and mediaTotal in seconds of media; nowMs on the clock that start was given.
    void update(double mediaDone, double mediaTotal, qint64 nowMs);
    // A file begins with mediaDone of the batch's media behind it. Once a file has ended, the
    // estimate is taken from the whole files done: on like files each file's own start-up and
    // check then weigh exactly, wherever in a file the estimate is made.
    void fileStarted(double mediaDone, qint64 nowMs);

    qint64 elapsedSeconds() const;
    // Nothing until the rate has had time to settle.
    std::optional<qint64> secondsLeft() const;

  private:
    qint64 m_startMs = 0;
    qint64 m_nowMs = 0;
    double m_done = 0.0;
    double m_total = 0.0;
    double m_filesDone = 0.0;  // media of the files ended when the current one began
    qint64 m_firstFileMs = -1; // the batch's own start-up is no file's cost
    qint64 m_fileStartMs = 0;
};
