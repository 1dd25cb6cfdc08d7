#include "app/gui/modMain.h"
#include "base/AppState.h"
#include "platform/gui/QtDesktop.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The exit sequence ends the event loop itself, once the settings are saved.
    QApplication::setQuitOnLastWindowClosed(false);
    QtDesktop seam;
    setDesktop(&seam);
    if (!modMain::startApplication())
        return 1;
    application.setApplicationDisplayName(appState().ProductName);
    const int status = QApplication::exec();
    modMain::releaseMainWindow();
    return status;
}
