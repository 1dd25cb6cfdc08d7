#pragma once

#include <QtGlobal>

#include <optional>

// The wall time of a batch and its estimate of the time left, from the media seconds done per
// wall second since the start. The encoder's start-up between files counts as wall time, so on
// a batch of like files the rate already holds that cost.
class BatchClock {
  public:
    void start(qint64 nowMs);
    // mediaDone and mediaTotal in seconds of media; nowMs on the clock that start was given.
    void update(double mediaDone, double mediaTotal, qint64 nowMs);

    qint64 elapsedSeconds() const;
    // Nothing until the rate has had time to settle.
    std::optional<qint64> secondsLeft() const;

  private:
    qint64 m_startMs = 0;
    qint64 m_nowMs = 0;
    double m_done = 0.0;
    double m_total = 0.0;
};
