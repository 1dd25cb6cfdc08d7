#pragma once

#include <QString>

class BatchControl;
struct BatchNotice;
struct FileOutcome;

// What the batch driver and the progress tracker tell the progress window. ProgressWindow
// implements it for the desktop, quorvane-cli for a terminal, tests to record what happened.
// The engine only tells; it never reads anything back.
class ProgressView {
  public:
    virtual ~ProgressView() = default;

    // Shows the window (not modal).
    virtual void showProgress() = 0;
    // Busy: button "Abort", bar at 0, detail "Initializing ...", status list emptied. Until
    // markNotConverting, the user's abort, priority and when-done choices go to batch; the
    // current priority and when-done choices at once.
    virtual void markConverting(BatchControl& batch) = 0;
    // Idle: button "Close".
    virtual void markNotConverting() = 0;
    // Hides the progress window and brings the main window (and a hidden editor) back.
    virtual void endProgress() = 0;
    // Whether the batch hid the advanced settings window (shown again by endProgress).
    virtual void setHidePreset(bool hidden) = 0;

    // Status list: a file's line while it converts is appended and selected; when the file
    // has ended the same entry is replaced by its final line and selected.
    virtual void fileStarted(const QString& statusLine) = 0;
    virtual void fileEnded(const QString& statusLine, const FileOutcome& outcome) = 0;
    // Any other line, appended and selected.
    virtual void appendStatus(const QString& line) = 0;

    // The encoder's current status line.
    virtual void setDetail(const QString& text) = 0;
    // The priority in force for the running encoder, as a priority list index: the list shows
    // it without asking for it again. The batch calls it after each level the runner applied
    // or could not apply (and then says why in the detail line).
    virtual void setPriorityIndex(int /*index*/) {}

    // Overall bar, in whole seconds of the batch.
    virtual void setBarMaximum(int maximum) = 0;
    virtual void setBarValue(int value) = 0;
    // The percentage as the bar's tooltip, and the progress group's caption ("Progress - 45.7%").
    virtual void setBarTooltip(const QString& text) = 0;
    virtual void setProgressCaption(const QString& text) = 0;
    // Below the batch's own controls: "File 2 of 5 · 1:05 elapsed · about 3 min left", and the
    // current file's bar in percent.
    virtual void setTiming(const QString& line) = 0;
    virtual void setFileBar(int percent) = 0;
    // The progress has moved: the window shows it by the next pass of window events.
    virtual void repaintNow() = 0;

    // When-done index 0: shows the completion window modally over this one; returns when the
    // user has dismissed it. note: a line to add under the window's text (the batch's summary
    // when not every file was converted), or empty.
    virtual void showCompletion(const QString& note) = 0;

    // The batch has ended as notice says (before its when-done action). A window the user is
    // not looking at passes it to the desktop as a notification that brings the program back
    // when clicked.
    virtual void batchEnded(const BatchNotice& /*notice*/) {}
};
