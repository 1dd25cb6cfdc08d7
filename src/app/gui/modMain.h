#pragma once

#include <QString>

class frmMain;

namespace modMain {

// Runs the start-up sequence: folders, settings, then the windows in their order, and shows
// the main window. Returns false when the program must end at once.
bool startApplication(const QString& programFolder = {});
// The exit sequence: settings saved, secondary windows unloaded, the event loop told to end.
void exitApplication();
// Destroys the secondary windows in their creation order.
void unloadWindows();
// Destroys the main window (after the event loop has ended).
void releaseMainWindow();
// The main window while the program runs; null before start-up and after release.
frmMain* mainWindow();

} // namespace modMain
