#include "app/gui/modMain.h"
#include "platform/gui/QtDesktop.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The exit sequence ends the event loop itself, once the settings are saved.
    QApplication::setQuitOnLastWindowClosed(false);
    QtDesktop seam;
    setDesktop(&seam);
    // No application display name of our own: Qt would add it to every window title. Message
    // boxes without a title take the application name, which start-up sets to ProductName.
    if (!modMain::startApplication())
        return 1;
    const int status = QApplication::exec();
    modMain::releaseMainWindow();
    return status;
}
