#pragma once

#include "conversion/ProgressView.h"

#include <QString>

// The progress window on a terminal: each file's final status line goes to standard output as
// the window would list it; on a terminal a live line shows the current file, the overall
// percentage and the encoder's status. The machine is never shut down from here.
class TerminalProgress : public ProgressView {
  public:
    TerminalProgress(bool live, int priorityIndex);

    // Files whose line ended with "Done.", and whether any line ended otherwise.
    int doneCount() const { return m_done; }
    bool anyNotDone() const { return m_notDone; }

    void showProgress() override {}
    void markConverting() override;
    void markNotConverting() override;
    void endProgress() override {}
    void setHidePreset(bool) override {}
    void appendStatus(const QString& line) override;
    void replaceLastStatus(const QString& line) override;
    void setDetail(const QString& text) override;
    void setBarMaximum(int maximum) override { m_maximum = maximum; }
    int barMaximum() const override { return m_maximum; }
    void setBarValue(double value) override;
    int barValue() const override { return m_value; }
    void setBarTooltip(const QString& text) override { m_tooltip = text; }
    QString barTooltip() const override { return m_tooltip; }
    void setProgressCaption(const QString&) override { draw(); }
    void repaintNow() override {}
    int priorityIndex() const override { return m_priorityIndex; }
    int whenDoneIndex() const override { return -1; }
    void showCompletion() override {}

  private:
    void finishPending();
    void draw();

    bool m_live;
    int m_priorityIndex;
    QString m_pending;           // the last status line, printed once the next one begins
    bool m_pendingFinal = false; // it carries its final word (or is no file's line)
    QString m_detail;
    QString m_tooltip;
    int m_maximum = 0;
    int m_value = 0;
    int m_done = 0;
    bool m_notDone = false;
};
