#pragma once

#include "engine/BatchResult.h"
#include "engine/WhenDone.h"
#include "platform/FileDialogFilters.h"
#include "platform/ProcessPriority.h"
#include "probe/VideoInfo.h"

#include <QHash>
#include <QWidget>
#include <functional>

class BatchControl;
class BatchSession;
class Settings;
struct BatchNotice;
struct BatchRequest;
struct ProgressShown;

class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QListView;
class CompletionWindow;

// "Conversion Progress": shown instead of the main window while a batch converts. A view of
// the session's batches: it shows their events and their files (a view of the session's model),
// and the user's abort, pause, priority and when-done choices and the files added, removed,
// moved or skipped go to the session.
class ProgressWindow : public QWidget {
    Q_OBJECT
  public:
    // The open and folder dialogs the files added come from (none: the buttons do nothing).
    struct FileChoosers {
        std::function<QStringList(const QString& title, const QList<FileDialogFilter>& filters)>
            openFiles;
        std::function<QString(const QString& prompt)> selectFolder;
    };

    // completion: the completion window shown after a complete batch (may be null).
    // The lists start at the choices of settings.
    ProgressWindow(const Settings& settings, CompletionWindow* completion, BatchSession& session,
                   QWidget* owner = nullptr);

    // The lists' choices for a batch about to start: the priority chosen last and the when-done
    // choice.
    void putChoicesInto(BatchRequest& request);
    bool isConverting() const { return m_converting; }
    void setFileChoosers(FileChoosers choosers) { m_choosers = std::move(choosers); }

    // Hides the window; dismissed() brings the other windows back.
    void endProgress();
    // Busy: button "Abort", bar at 0, detail "Initializing ...", status list emptied; the
    // user's choices go to batch until markNotConverting.
    void markConverting(BatchControl& batch);
    // Idle: button "Close".
    void markNotConverting();
    void reloadCaptions();

    // What the window shows of a batch.
    void showProgress();
    void appendStatus(const QString& line);
    // A file's line while it converts, replaced by its final line (and the reason it failed).
    void fileStarted(qsizetype index, const VideoInfoPtr& video);
    void fileEnded(qsizetype index, const FileOutcome& outcome);
    void setDetail(const QString& text);
    // The priority in force for the running encoder: shown without asking for it again.
    void setPriorityShown(PriorityLevel level);
    // Overall bar, in whole seconds of the batch.
    void setBarMaximum(int maximum);
    void setBarValue(int value);
    // The share done as the bar's tooltip and the progress group's caption ("Progress - 45.7%").
    void showPercent(const QString& percent);
    void setTiming(const QString& line);
    void setFileBar(int percent);
    // Shows the completion window over this one, modal, and returns at once. note: the summary
    // when not every file was converted, or empty.
    void showCompletion(const QString& note);
    // A window the user is not looking at passes the end to the desktop as a notification.
    void batchEnded(const BatchNotice& notice);

  Q_SIGNALS:
    // The batch has ended (and its when-done action is done); result tells how each file ended.
    void batchFinished(const BatchResult& result);
    // The window has gone: the windows it stood in for come back.
    void dismissed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildControls();
    void buildDetails();
    void buildProgress();
    void buildControlGroup();
    // Below the batch's controls: position, elapsed and remaining time, the current file's bar.
    void buildTiming();
    // The creation steps: a fresh window whose lists show the current settings.
    void load();
    // A window closed with its close box is fresh again at its next use.
    void loadIfClosed();
    // Asks before aborting the running batch, without waiting: on a yes the batch is asked to
    // abort and afterYes runs.
    void confirmAbort(std::function<void()> afterYes);
    void btnAbortClicked();
    void cmbPriorityChanged(int index);
    void cmbDoneChanged(int index);
    // The batch's files beside their buttons, and what the buttons ask of the session.
    QWidget* buildFiles();
    void btnPauseClicked();
    void showPaused(bool paused);
    void addFiles();
    void addFolder();
    void removeFile();
    void moveFile(int by);
    void skipFile();
    int selectedFileRow() const;
    void updateFileButtons();
    void replaceStatus(int row, const QString& line);
    void showBar();
    // The session's events.
    void follow();
    void batchStarted();
    void progressed(const ProgressShown& progress);
    void ended(const BatchResult& result);
    // The when-done action other than the completion window.
    void runWhenDone(WhenDone choice);

    CompletionWindow* m_completion;
    BatchSession& m_session;
    BatchControl* m_batch =
        nullptr; // the running batch, between markConverting and markNotConverting
    QHash<qsizetype, int> m_fileRows; // status list row of each file started
    const Settings& m_settings;
    // The level the user chose last (the list shows the running encoder's level in force):
    // every new encoder starts at it, the next batch's too.
    PriorityLevel m_chosenPriority = PriorityLevel::Normal;
    bool m_closed = false;
    bool m_converting = false; // markConverting .. markNotConverting
    bool m_askingAbort = false;
    bool m_paused = false; // as the batch last told
    FileChoosers m_choosers;
    quint64 m_batchNumber = 0; // counts the batches marked converting
    bool m_placed = false;
    int m_barMaximum = 100;
    int m_barValue = 0;

    QGroupBox* groupDetails;
    QListWidget* listDetails;
    QLabel* lblDetail;
    QGroupBox* grpProgress;
    QProgressBar* prgOverall;
    QGroupBox* groupControl;
    QPushButton* btnAbort;
    QPushButton* btnPause;
    QListView* listFiles;
    QPushButton* btnAddFiles;
    QPushButton* btnAddFolder;
    QPushButton* btnRemoveFile;
    QPushButton* btnFileUp;
    QPushButton* btnFileDown;
    QPushButton* btnSkipFile;
    QComboBox* cmbPriority;
    QComboBox* cmbDone;
    QLabel* lblPriority;
    QLabel* lblWhenDone;
    // Below the batch's controls: position, elapsed and remaining time, the current file's bar.
    QLabel* lblTiming;
    QProgressBar* prgFile;
};
