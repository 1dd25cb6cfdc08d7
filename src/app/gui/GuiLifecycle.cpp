#include "app/gui/GuiLifecycle.h"

#include "app/Configuration.h"
#include "app/gui/AboutWindow.h"
#include "app/gui/SettingsWindow.h"
#include "engine/BatchSession.h"
#include "engine/gui/CompletionWindow.h"
#include "engine/gui/ProgressWindow.h"
#include "mainwindow/gui/FileListThumbnails.h"
#include "mainwindow/gui/MainWindow.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/ScreenFit.h"
#include "presets/gui/AdvancedEditor.h"
#include "probe/VideoProbe.h"
#include "probe/gui/TextWindow.h"
#include "settings/AppState.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

#include <memory>

namespace GuiLifecycle {

namespace {

// The windows of the run, each created once at start-up.
struct Windows {
    QPointer<MainWindow> main;
    QPointer<BatchSession> batch;
    QPointer<CompletionWindow> complete;
    QPointer<ProgressWindow> progress;
    QPointer<AboutWindow> about;
    QPointer<TextWindow> edit;
    QPointer<SettingsWindow> settings;
};

Windows g_windows;
FileDialogs g_commonDialog;

// The main window and the editor give way to the progress window while a batch runs; both come
// back when it goes, the editor only when the batch hid it.
void wireBatchWindows(MainWindow& main, BatchSession& batch) {
    auto editorHidden = std::make_shared<bool>(false);
    QObject::connect(&batch, &BatchSession::started, &main, [&main, editorHidden] {
        main.hide();
        *editorHidden = appState().advancedShown;
        if (*editorHidden)
            main.advancedEditor()->hide();
    });
    // Made after the connection above: the main window goes before the progress window shows.
    g_windows.progress = new ProgressWindow(g_windows.complete, batch, nullptr);
    QObject::connect(g_windows.progress, &ProgressWindow::dismissed, &main, [&main, editorHidden] {
        main.show();
        if (*editorHidden)
            main.advancedEditor()->show();
    });
}

MainWindowLinks linksOfMainWindow() {
    MainWindowLinks links;
    links.openFiles = [](const QString& title, const QList<FileDialogFilter>& filters,
                         const QString& initDir, int filterIndex) {
        return g_commonDialog.openFiles(title, filters, initDir, filterIndex);
    };
    links.selectFolder = [](const QString& prompt) { return g_commonDialog.selectFolder(prompt); };
    links.showSettings = [] {
        if (g_windows.settings)
            g_windows.settings->exec();
    };
    links.showAbout = [] {
        if (g_windows.about)
            g_windows.about->exec();
    };
    links.showVideoInfo = [](const QString& rawInfo, const QString& filePath) {
        if (!g_windows.edit)
            return;
        g_windows.edit->setInfo(rawInfo);
        const FileListThumbnails* thumbnails =
            g_windows.main ? g_windows.main->findChild<FileListThumbnails*>() : nullptr;
        g_windows.edit->setPicture(thumbnails ? thumbnails->pictureOf(filePath) : QPixmap(),
                                   QFileInfo(filePath).fileName());
        g_windows.edit->exec();
    };
    links.batch = g_windows.batch;
    links.progress = g_windows.progress;
    links.exitSequence = exitApplication;
    return links;
}

} // namespace

MainWindow* mainWindow() {
    return g_windows.main;
}

bool startApplication(const QString& executableFolder, const QStringList& files) {
    if (!Configuration::initApplication(executableFolder))
        return false;
    // Loaded while the window builds, so files added at once are probed without its start-up.
    Conversion::startProbeWorker();
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    // The main window first: every other window takes its icon. Its load step makes the first
    // destination and preset selection, which creates the advanced settings editor.
    g_windows.main = new MainWindow;
    MainWindow* main = g_windows.main;
    main->load();

    g_windows.complete = new CompletionWindow(
        [] { return g_windows.main ? g_windows.main->outputFolderText() : QString(); }, main);
    g_windows.batch = new BatchSession;
    // The progress window stands in for the hidden main window: a window of its own.
    wireBatchWindows(*main, *g_windows.batch);
    g_windows.progress->setWindowIcon(main->windowIcon());
    g_windows.about = new AboutWindow(main);
    g_windows.edit = new TextWindow(main);
    g_windows.settings = new SettingsWindow(main);
    main->advancedEditor();

    main->setLinks(linksOfMainWindow());
    centreOnScreen(*main);
    main->show();
    if (!files.isEmpty()) {
        QStringList paths;
        for (const QString& file : files)
            paths.append(QFileInfo(file).absoluteFilePath());
        main->addProbedFiles(paths);
    }
    return true;
}

void exitApplication() {
    Configuration::saveSettings();
    unloadWindows();
    QCoreApplication::quit();
}

void unloadWindows() {
    delete g_windows.complete.data();
    delete g_windows.progress.data();
    delete g_windows.batch.data();
    delete g_windows.about.data();
    delete g_windows.edit.data();
    delete g_windows.settings.data();
    if (g_windows.main)
        g_windows.main->destroyAdvancedEditor();
}

void releaseMainWindow() {
    unloadWindows();
    delete g_windows.main.data();
}

} // namespace GuiLifecycle
