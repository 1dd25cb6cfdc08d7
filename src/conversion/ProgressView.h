#pragma once

#include <QString>

// What the batch driver and the progress tracker see of the progress window. frmProgress
// implements it for the desktop, quorvane-cli for a terminal, tests to record what happened.
class ProgressView {
  public:
    virtual ~ProgressView() = default;

    // Shows the window (not modal).
    virtual void showProgress() = 0;
    // Busy: button "Abort", bar at 0, detail "Initializing ...", status list emptied.
    virtual void markConverting() = 0;
    // Idle: button "Close".
    virtual void markNotConverting() = 0;
    // Hides the progress window and brings the main window (and a hidden editor) back.
    virtual void endProgress() = 0;
    // Whether the batch hid the advanced settings window (shown again by endProgress).
    virtual void setHidePreset(bool hidden) = 0;

    // Status list: append a line and select it; replace the last line and select it.
    virtual void appendStatus(const QString& line) = 0;
    virtual void replaceLastStatus(const QString& line) = 0;

    // The encoder's current status line.
    virtual void setDetail(const QString& text) = 0;

    // Overall bar. Values are whole numbers; a fractional value is rounded half to even.
    virtual void setBarMaximum(int maximum) = 0;
    virtual int barMaximum() const = 0;
    virtual void setBarValue(double value) = 0;
    virtual int barValue() const = 0;
    virtual void setBarTooltip(const QString& text) = 0;
    virtual QString barTooltip() const = 0;
    // Caption of the progress group ("Progress - 45.7%").
    virtual void setProgressCaption(const QString& text) = 0;
    // Paints the window now.
    virtual void repaintNow() = 0;

    // Selected index of the priority list: every encoder run starts at it.
    virtual int priorityIndex() const = 0;
    // Selected index of the when-done list, read when the batch completes.
    virtual int whenDoneIndex() const = 0;
    // When-done index 0: shows the completion window modally over this one; returns when the
    // user has dismissed it.
    virtual void showCompletion() = 0;
};
