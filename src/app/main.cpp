/*
 * Installs the desktop seam before start-up, because a failure in there is reported through it as
 * a message.
 */
#include "app/AppState.h"
#include "app/modMain.h"
#include "platform/gui/QtDesktop.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QtDesktop seam;
    setDesktop(&seam);
    if (!modMain::startApplication())
        return 1;
    application.setApplicationDisplayName(appState().ProductName);
    return 0;
}
