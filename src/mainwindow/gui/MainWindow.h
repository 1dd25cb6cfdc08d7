#pragma once

#include "engine/BatchResult.h"
#include "platform/FileDialogFilters.h"
#include "presets/PresetEditorHost.h"
#include "presets/PresetSelection.h"
#include "preview/gui/PreviewSource.h"
#include "probe/VideoInfo.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class BatchSession;
struct AppContext;
class FileListModel;
class ProbeQueue;
class ProgressWindow;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QTreeView;
class QVBoxLayout;
class AdvancedEditor;

// The other windows and the shared file dialog, as the main window reaches them. A link that
// is not set makes its command do nothing.
struct MainWindowLinks {
    // FileDialogs::openFiles
    std::function<QStringList(const QString& dialogTitle, const QList<FileDialogFilter>& filters,
                              const QString& initDir, int filterIndex)>
        openFiles;
    // FileDialogs::selectFolder
    std::function<QString(const QString& prompt)> selectFolder;
    // Modal SettingsWindow / AboutWindow owned by the main window.
    std::function<void()> showSettings;
    std::function<void()> showAbout;
    // TextWindow::setInfo with the text and the file's thumbnail, then TextWindow shown modally.
    std::function<void(const QString& rawInfo, const QString& filePath)> showVideoInfo;
    // The batches' home, and ProgressWindow, which shows them.
    BatchSession* batch = nullptr;
    ProgressWindow* progress = nullptr;
    // The exit sequence once the window has closed (settings saved, windows unloaded).
    std::function<void()> exitSequence;
};

// The main window: toolbar, input file list, destination and preset, output folder, Convert.
class MainWindow : public QWidget, public PresetEditorHost, public PreviewSource {
    Q_OBJECT
  public:
    // app: the run's settings, folders, presets and probe service, which outlive the window.
    explicit MainWindow(AppContext& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setLinks(MainWindowLinks links);
    // Window load: caption, skin, destination list, output folder text.
    void load();
    void reloadCaptions();

    // The advanced settings editor; created by its first use.
    AdvancedEditor* advancedEditor() override;
    // Destroys the editor (exit sequence).
    void destroyAdvancedEditor();
    // Whether the editor is shown (the Advanced button is down).
    bool advancedShown() const { return m_advancedShown; }

    const PresetSelection& selection() const { return m_selection; }
    AppContext& app() const { return m_app; }
    // The input file list, in the order its files are converted.
    FileListModel& fileList() const { return *m_files; }
    // Row 1 of the list becomes the current, selected row.
    void refreshFileList();
    // Path of the first selected file, else of the current one; empty when there is none.
    QString selectedFilePath() const override;
    // Puts button in the file list's column of buttons, under Video Info and as wide.
    void addFileListButton(QPushButton* button);
    // Probes each file as Add... does: valid ones join the list, each other one is reported.
    // Several files are checked at once while the window goes on; rows appear in the order of
    // paths as their answers arrive. Files added during a check are checked after it.
    void addProbedFiles(const QStringList& paths);
    bool isCheckingFiles() const;
    // Ends the check: the files checked so far stay, the others are not added.
    void stopChecking();

    // Text of the output folder box, unchanged.
    QString outputFolderText() const;
    // Text of the destination list.
    QString destinationText() const override;
    // The entry of destPresets under name; null when there is none.
    PresetPtr presetNamed(const QString& name) const;

    // PresetEditorHost
    PresetPtr currentPreset() const override;
    void updateCurrentPreset(const PresetPtr& preset, bool settingsChanged) override;
    void saveAsPreset(const PresetPtr& preset) override;

  Q_SIGNALS:
    // The current file, the destination or the preset changed.
    void chosenFileOrPresetChanged();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The file list's size when the window opens, and the least it shrinks to.
    static constexpr QSize kListUsual{400, 220};
    static constexpr QSize kListSmallest{240, 90};
    // The same for the destination and preset lists, in characters.
    static constexpr int kUsualLists = 24;
    static constexpr int kShortestLists = 12;
    // An icon file shipped in the program folder's icons/.
    QString shippedIcon(const QString& fileName) const;
    void buildToolbar();
    void buildFileList();
    void buildOutputSettings();
    // Keys for every command (MainWindowShortcuts.cpp).
    void assignShortcuts();
    void applySkin();
    // The toolbar's and the arrow buttons' icons, legible on the window's palette.
    void showControlIcons();

    // Input file list (MainWindowFileList.cpp).
    void addVideoFiles();
    void addVideoFolder();
    void removeSelectedFiles();
    void moveSelectedUp();
    void moveSelectedDown();
    void removeAllFiles();
    void updateListMenu();
    void showVideoInfo();
    void selectRow(int row);
    QList<int> selectedRows() const;
    int currentRow() const;
    bool dropFiles(QEvent* event);
    // A batch runs (the progress window shows it).
    bool converting() const;
    void batchFinished(const BatchResult& result);

    // Checking added files (MainWindowChecking.cpp).
    QWidget* buildCheckingBar();
    void checkWaitingFiles();
    void fileChecked(const VideoInfoPtr& info);
    void checkingEnded();
    void showCheckingCount();
    void reportRejections();

    // Destination and preset selection.
    void fillDestinations();
    void destinationSelected(int position);
    void presetSelected(int position);
    // Presets the user keeps (MainWindowUserPresets.cpp).
    void buildPresetMenu();
    void showPresetMenu(const QPoint& pos);
    void updatePresetMenu();
    void deleteSelectedPreset();
    // Lists destPresets again and selects the preset at position (clamped to the list).
    void relistPresets(int position);
    void showPresetChanged();

    // Output settings.
    void toggleAdvanced();
    void placeEditor();
    // The Advanced button and AdvancedShown say whether the editor is shown.
    void showAdvancedState(bool shown);
    static QString advancedButtonText(bool shown);
    bool followEditorVisibility(const QEvent* event);
    void showBrowseMenu();
    void selectOutputFolder();
    void openOutputFolder();
    void outputTextEdited();
    void setOutputText(const QString& text);
    void convert();
    void updateConvertAvailability();

    // Holds every control and menu of the window and carries the skin.
    QWidget* m_skinArea = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_homeAction = nullptr;
    QAction* m_settingsAction = nullptr;
    QAction* m_helpAction = nullptr;
    QAction* m_aboutAction = nullptr;
    QGroupBox* m_inputFilesGroup = nullptr;
    QTreeView* m_fileListView = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_addFolderButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_videoInfoButton = nullptr;
    QPushButton* m_upButton = nullptr;
    QPushButton* m_downButton = nullptr;
    QVBoxLayout* m_fileListButtons = nullptr;
    QWidget* m_checkingBar = nullptr;
    QLabel* m_checkingLabel = nullptr;
    QPushButton* m_stopCheckingButton = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_addFolderAction = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_removeAllAction = nullptr;
    QGroupBox* m_outputSettingsGroup = nullptr;
    QLabel* m_destinationLabel = nullptr;
    QComboBox* m_destinationList = nullptr;
    QLabel* m_presetLabel = nullptr;
    QComboBox* m_presetList = nullptr;
    // Under m_presetList while the current preset holds settings changed in the editor.
    QLabel* m_presetChangedLabel = nullptr;
    QMenu* m_presetMenu = nullptr;
    QAction* m_deletePresetAction = nullptr;
    QPushButton* m_advancedButton = nullptr;
    QLabel* m_outputFolderLabel = nullptr;
    QLineEdit* m_outputFolderBox = nullptr;
    QPushButton* m_browseButton = nullptr;
    QMenu* m_browseMenu = nullptr;
    QAction* m_selectFolderAction = nullptr;
    QAction* m_openFolderAction = nullptr;
    QPushButton* m_convertButton = nullptr;

    AppContext& m_app;
    MainWindowLinks m_links;
    FileListModel* m_files = nullptr;
    PresetSelection m_selection;
    AdvancedEditor* m_editor = nullptr;
    bool m_busy = false;
    bool m_advancedShown = false; // the editor is shown
    std::unique_ptr<ProbeQueue> m_checking;
    QStringList m_waitingToCheck;
    qsizetype m_checkedBefore = 0; // answers of earlier lists of the same check
    QStringList m_rejections;      // messages not shown yet
    bool m_reportingRejections = false;
};
