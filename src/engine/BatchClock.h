#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

// The wall time of a batch and its estimate of the time left, from the media seconds done per
// wall second: since the start until a file has ended, then over the later half of the whole
// files done, so that the start-up and check of each file (which the encoder does not report)
// weigh as they do, and the first files' cold start fades out.
class BatchClock {
  public:
    void start(qint64 nowMs);
    // mediaDone and mediaTotal in seconds of media; nowMs on the clock that start was given.
    void update(double mediaDone, double mediaTotal, qint64 nowMs);
    // A file begins with mediaDone of the batch's media behind it.
    void fileStarted(double mediaDone, qint64 nowMs);

    qint64 elapsedSeconds() const;
    // Nothing until the rate has had time to settle. Not rounded: the text rounds it.
    std::optional<double> secondsLeft() const;

  private:
    struct FileStart {
        double mediaDone = 0.0;
        qint64 atMs = 0;
    };

    qint64 m_startMs = 0;
    qint64 m_nowMs = 0;
    double m_done = 0.0;
    double m_total = 0.0;
    // One entry a file, the current one last; the batch's own start-up is no file's cost.
    QList<FileStart> m_fileStarts;
};
