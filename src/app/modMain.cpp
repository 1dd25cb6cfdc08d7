/*
 * Starts and ends the program around one main window, held in a QPointer that turns null when the
 * window is destroyed. startApplication loads the configuration, builds the window and hands it
 * callbacks for the file dialogs and the exit sequence. releaseMainWindow is separate from
 * exitApplication because quit only asks the event loop to end.
 */
#include "app/modMain.h"

#include "app/AppState.h"
#include "app/modConfig.h"
#include "mainwindow/frmMain.h"
#include "platform/DesktopSeam.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace modMain {

namespace {

QPointer<frmMain> g_main;

// The shared file dialog's calls, on the desktop seam.
OrderedMap<qint32, QString> openFile(QWidget*, const QString& dialogTitle, const QString& filter,
                                     const QString& initDir, const QString&, qint32,
                                     qint32 filterIndex) {
    OrderedMap<qint32, QString> result;
    const QStringList paths = desktop().chooseOpenFiles(dialogTitle, filter, initDir, filterIndex);
    // The keys are 0, 1, 2 and so on, in the order the dialog returned the paths.
    for (const QString& path : paths)
        result.add(static_cast<qint32>(result.count()), path);
    return result;
}

QString selectFolder(QWidget*, const QString& prompt) {
    return desktop().chooseFolder(prompt, QString());
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // On a 1920x1080 area at the origin, an 800x600 window moves to (959, 539) - (399, 299) =
    // (560, 240).
    window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace

frmMain* mainWindow() {
    return g_main;
}

bool startApplication(const QString& programFolder) {
    if (!modConfig::initApplication(programFolder))
        return false;
    g_main = new frmMain;
    g_main->load();

    MainWindowLinks links;
    links.openFile = openFile;
    links.selectFolder = selectFolder;
    links.exitSequence = exitApplication;
    g_main->setLinks(std::move(links));

    centreOnScreen(*g_main);
    g_main->show();
    return true;
}

void exitApplication() {
    // Saved while the windows still exist.
    modConfig::saveSettings();
    unloadWindows();
    QCoreApplication::quit();
}

void unloadWindows() {
    if (g_main)
        g_main->unloadCustomPreset();
}

void releaseMainWindow() {
    delete g_main.data();
}

} // namespace modMain
