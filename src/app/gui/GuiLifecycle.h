#pragma once

#include <QString>
#include <QStringList>

class MainWindow;

namespace GuiLifecycle {

// The desktop entry's id, which docks match the program's windows to.
inline constexpr char kDesktopFileName[] = "org.quorvane.Quorvane";

// Runs the start-up sequence: folders, settings, then the windows in their order, and shows
// the main window. files, named on the command line (relative to the current folder), are then
// probed and added to the list as Add... does. Returns false when the program must end at once.
bool startApplication(const QString& executableFolder = {}, const QStringList& files = {});
// The exit sequence: settings saved, secondary windows unloaded, the event loop told to end.
void exitApplication();
// Destroys the secondary windows in their creation order.
void unloadWindows();
// Destroys the main window (after the event loop has ended).
void releaseMainWindow();
// The main window while the program runs; null before start-up and after release.
MainWindow* mainWindow();

} // namespace GuiLifecycle
