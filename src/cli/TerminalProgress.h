#pragma once

#include "conversion/ProgressView.h"

#include <QString>

// Width of the terminal on standard error, 80 when it tells none.
int terminalColumns();
// What puts line on the terminal's current row in place of what was there, cut to one row;
// an empty line just clears the row.
QString liveRow(const QString& line);

// The progress window on a terminal: each file's final status line goes to standard error as
// the window would list it (standard output is kept for data); when that is a terminal, a live
// line shows the current file, the overall percentage and the encoder's status. The machine is
// never shut down from here.
class TerminalProgress : public ProgressView {
  public:
    TerminalProgress(bool live, int priorityIndex);

    // What the progress window's confirmed Abort does, for the running batch if there is one.
    void requestAbort();

    void showProgress() override {}
    void markConverting(BatchControl& batch) override;
    void markNotConverting() override;
    void endProgress() override {}
    void setHidePreset(bool) override {}
    void fileStarted(const QString& statusLine) override;
    void fileEnded(const QString& statusLine, const FileOutcome& outcome) override;
    void appendStatus(const QString& line) override;
    void setDetail(const QString& text) override;
    void setBarMaximum(int) override {}
    void setBarValue(int) override {}
    void setBarTooltip(const QString& text) override { m_tooltip = text; }
    void setProgressCaption(const QString&) override { draw(); }
    void setTiming(const QString& line) override;
    void setFileBar(int percent) override { m_filePercent = percent; }
    void repaintNow() override {}
    void showCompletion(const QString&) override {}

  private:
    void showLine(const QString& line, bool final);
    void finishPending();
    void draw();
    // The percentage and timing part of the live row, with or without the time elapsed and the
    // current file's share.
    QString essentialsText(bool elapsed, bool fileShare) const;

    bool m_live;
    int m_priorityIndex;
    BatchControl* m_batch = nullptr;
    QString m_pending;           // the last status line, printed once the next one begins
    bool m_pendingFinal = false; // it carries its final word (or is no file's line)
    QString m_detail;
    QString m_tooltip;
    QString m_timing;
    int m_filePercent = 0;
};
