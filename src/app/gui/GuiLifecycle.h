#pragma once

#include "app/AppContext.h"
#include "platform/gui/FileDialogs.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class AboutWindow;
class BatchSession;
class CompletionWindow;
class MainWindow;
struct MainWindowLinks;
class ProgressWindow;
class SettingsWindow;
class SingleInstance;
class TextWindow;

// The window program's run: what start-up loads (its AppContext) and the windows, each created
// once at start-up and destroyed with it at the latest.
class GuiLifecycle {
  public:
    // The desktop entry's id, which docks match the program's windows to.
    static constexpr char kDesktopFileName[] = "org.quorvane.Quorvane";

    GuiLifecycle() = default;
    ~GuiLifecycle();
    GuiLifecycle(const GuiLifecycle&) = delete;
    GuiLifecycle& operator=(const GuiLifecycle&) = delete;

    // Runs the start-up sequence: folders, settings, then the windows in their order, and shows
    // the main window. files, named on the command line (relative to the current folder), are
    // then probed and added to the list as Add... does. Returns false when the program must end
    // at once.
    bool startApplication(const QString& executableFolder = {}, const QStringList& files = {});
    // The exit sequence: settings saved, secondary windows unloaded, the event loop told to end.
    void exitApplication();
    // Destroys the secondary windows in their creation order.
    void unloadWindows();
    // Destroys the main window (after the event loop has ended).
    void releaseMainWindow();
    // The main window while the program runs; null before start-up and after release.
    MainWindow* mainWindow() const;
    AppContext& app() { return m_app; }

    // Files that later starts hand over (through instance) join this window's list, and the
    // window comes forward. Call after startApplication.
    void takeFilesFrom(SingleInstance& instance);
    // What a later start hands over: absolute paths, possibly none.
    void openHandedFiles(const QStringList& paths);

  private:
    // The main window and the editor give way to the progress window while a batch runs.
    void wireBatchWindows(MainWindow& main, BatchSession& batch);
    MainWindowLinks linksOfMainWindow();
    void offerInterruptedBatches(MainWindow& main);

    AppContext m_app;
    FileDialogs m_commonDialog;
    QPointer<MainWindow> m_main;
    QPointer<BatchSession> m_batch;
    QPointer<CompletionWindow> m_complete;
    QPointer<ProgressWindow> m_progress;
    QPointer<AboutWindow> m_about;
    QPointer<TextWindow> m_edit;
    QPointer<SettingsWindow> m_settings;
    QPointer<SingleInstance> m_instance;
};
