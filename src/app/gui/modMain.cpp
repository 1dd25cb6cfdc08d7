#include "app/gui/modMain.h"

#include "app/gui/frmSettings.h"
#include "app/modConfig.h"
#include "base/AppState.h"
#include "conversion/VideoProbe.h"
#include "conversion/gui/frmComplete.h"
#include "conversion/gui/frmEdit.h"
#include "conversion/gui/frmProgress.h"
#include "dialogs/gui/clsCommonDialog.h"
#include "dialogs/gui/frmAbout.h"
#include "mainwindow/gui/FileListThumbnails.h"
#include "mainwindow/gui/frmMain.h"
#include "platform/gui/ScreenFit.h"
#include "presets/gui/frmCustomPreset.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

namespace modMain {

namespace {

// The windows of the run, each created once at start-up.
struct Windows {
    QPointer<frmMain> main;
    QPointer<frmComplete> complete;
    QPointer<frmProgress> progress;
    QPointer<frmAbout> about;
    QPointer<frmEdit> edit;
    QPointer<frmSettings> settings;
};

Windows g_windows;
clsCommonDialog g_commonDialog;

// Brings the main window back after a batch, and the editor when the batch hid it.
void showMainWindow() {
    if (g_windows.main)
        g_windows.main->show();
}

void showAdvancedWindow() {
    if (g_windows.main)
        g_windows.main->customPreset()->show();
}

MainWindowLinks linksOfMainWindow() {
    MainWindowLinks links;
    links.openFile = [](const QString& title, const QString& filter, const QString& initDir,
                        qint32 filterIndex) {
        return g_commonDialog.openFile(title, filter, initDir, filterIndex);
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
    links.progress = g_windows.progress;
    links.exitSequence = exitApplication;
    return links;
}

} // namespace

frmMain* mainWindow() {
    return g_windows.main;
}

bool startApplication(const QString& executableFolder, const QStringList& files) {
    if (!modConfig::initApplication(executableFolder))
        return false;
    // Loaded while the window builds, so files added at once are probed without its start-up.
    modConvert::startProbeWorker();
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    // The main window first: every other window takes its icon. Its load step makes the first
    // destination and preset selection, which creates the advanced settings editor.
    g_windows.main = new frmMain;
    frmMain* main = g_windows.main;
    main->load();

    g_windows.complete = new frmComplete(
        [] { return g_windows.main ? g_windows.main->outputFolderText() : QString(); }, main);
    // The progress window stands in for the hidden main window: a window of its own.
    g_windows.progress =
        new frmProgress(g_windows.complete, showMainWindow, showAdvancedWindow, nullptr);
    g_windows.progress->setWindowIcon(main->windowIcon());
    g_windows.about = new frmAbout(main);
    g_windows.edit = new frmEdit(main);
    g_windows.settings = new frmSettings(main);
    main->customPreset();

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
    modConfig::saveSettings();
    unloadWindows();
    QCoreApplication::quit();
}

void unloadWindows() {
    delete g_windows.complete.data();
    delete g_windows.progress.data();
    delete g_windows.about.data();
    delete g_windows.edit.data();
    delete g_windows.settings.data();
    if (g_windows.main)
        g_windows.main->unloadCustomPreset();
}

void releaseMainWindow() {
    unloadWindows();
    delete g_windows.main.data();
}

} // namespace modMain
