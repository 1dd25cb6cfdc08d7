#pragma once

#include "conversion/ProgressView.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class CompletionWindow;

// "Conversion Progress": shown instead of the main window while a batch converts.
class ProgressWindow : public QWidget, public ProgressView {
    Q_OBJECT
  public:
    // completion: the completion window shown after a complete batch (may be null).
    // showMainWindow / showAdvancedWindow bring those windows back in endProgress.
    ProgressWindow(CompletionWindow* completion, std::function<void()> showMainWindow,
                std::function<void()> showAdvancedWindow, QWidget* owner = nullptr);

    // Asks before aborting a running batch; true when there is nothing to abort or the user
    // confirmed (then the batch is asked to abort).
    bool abortConverting();
    void endProgress() override;
    void markConverting(BatchControl& batch) override;
    void markNotConverting() override;
    void ReloadCaptions();

    // A batch is running (markConverting .. markNotConverting).
    bool bConverting = false;
    // The batch hid the advanced settings window; endProgress shows it again.
    bool bHidePreset = false;

    // ProgressView
    void showProgress() override;
    void setHidePreset(bool hidden) override;
    void fileStarted(const QString& statusLine) override;
    void fileEnded(const QString& statusLine, const FileOutcome& outcome) override;
    void appendStatus(const QString& line) override;
    void setDetail(const QString& text) override;
    void setPriorityIndex(int index) override;
    void setBarMaximum(int maximum) override;
    void setBarValue(int value) override;
    void setBarTooltip(const QString& text) override;
    void setProgressCaption(const QString& text) override;
    void setTiming(const QString& line) override;
    void setFileBar(int percent) override;
    void repaintNow() override;
    void showCompletion(const QString& note) override;
    void batchEnded(const BatchNotice& notice) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    // The creation steps: a fresh window whose lists show the current settings.
    void load();
    // A window closed with its close box is fresh again at its next use.
    void loadIfClosed();
    void btnAbortClicked();
    void cmbPriorityChanged(int index);
    void cmbDoneChanged(int index);
    void replaceLastStatus(const QString& line);
    void showBar();
    // Lets window events run until the window is on screen, for at most kShowWaitMs.
    void waitUntilShown();

    static constexpr int kShowWaitMs = 300;
    static constexpr int kShowPollMs = 2;

    CompletionWindow* m_completion;
    BatchControl* m_batch =
        nullptr; // the running batch, between markConverting and markNotConverting
    std::function<void()> m_showMainWindow;
    std::function<void()> m_showAdvancedWindow;
    // The level the user chose last (the list shows the running encoder's level in force):
    // every new encoder starts at it, the next batch's too.
    int m_chosenPriority = 2;
    bool m_closed = false;
    bool m_placed = false;
    int m_barMaximum = 100;
    int m_barValue = 0;

    QGroupBox* GroupBox1;
    QListWidget* listDetails;
    QLabel* lblDetail;
    QGroupBox* grpProgress;
    QProgressBar* prgOverall;
    QGroupBox* GroupBox3;
    QPushButton* btnAbort;
    QComboBox* cmbPriority;
    QComboBox* cmbDone;
    QLabel* Label1;
    QLabel* Label2;
    // Below the batch's controls: position, elapsed and remaining time, the current file's bar.
    QLabel* lblTiming;
    QProgressBar* prgFile;
};
