#pragma once

#include "engine/BatchResult.h"
#include "probe/VideoInfo.h"

#include <QElapsedTimer>
#include <QString>

class BatchSession;
struct ProgressShown;

// Width of the terminal on standard error, 80 when it tells none.
int terminalColumns();
// What puts line on the terminal's current row in place of what was there, cut to one row;
// an empty line just clears the row.
QString liveRow(const QString& line);

// A batch's progress on a terminal: each file's final status line goes to standard error as the
// progress window would list it (standard output is kept for data). One file at a time, a live
// line on a terminal shows the current file, the overall percentage and the encoder's status.
// Several at once, each file's lines come whole once it has ended, and the live line tells how
// many have ended and how many are converting.
class TerminalProgress {
  public:
    explicit TerminalProgress(bool live);

    // Follows session's batches from now on; call before one starts.
    void follow(BatchSession& session);
    // The batch's end is not summed up (one file of a larger run).
    void leaveOutSummary() { m_summary = false; }

  private:
    void started(const VideoInfoPtr& video);
    void ended(const FileOutcome& outcome);
    void rejected(const VideoInfo& video);
    void progressed(const ProgressShown& progress);
    void batchEnded(const BatchResult& result);

    void appendStatus(const QString& line);
    void showLine(const QString& line, bool final);
    void setDetail(const QString& text);
    void finishPending();
    void draw();
    void drawCount();
    // The percentage and timing part of the live row, with or without the time elapsed and the
    // current file's share.
    QString essentialsText(bool elapsed, bool fileShare) const;

    bool m_live;
    bool m_summary = true;
    bool m_several = false; // files converting at once
    QString m_pending;           // the last status line, printed once the next one begins
    bool m_pendingFinal = false; // it carries its final word (or is no file's line)
    QString m_detail;
    QString m_percent; // "45.7%" once the total is known
    QString m_timing;
    int m_filePercent = 0;
    // Several at once: files of the batch, started and ended, and the live line shown.
    qsizetype m_files = 0;
    qsizetype m_running = 0;
    qsizetype m_ended = 0;
    QElapsedTimer m_clock;
    QString m_countShown;
};
