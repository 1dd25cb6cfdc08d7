#include "app/ProgramFolders.h"
#include "app/Translations.h"
#include "app/gui/modMain.h"
#include "platform/gui/QtDesktop.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    installTranslations(findProgramFolders(QApplication::applicationDirPath()).dataFolder);
    // --help-all adds the toolkit's own options (-platform, -style, ...), which QApplication
    // has taken out of the arguments already.
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "quorvane", "Converts video files for phones, tablets, players and the web."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QCoreApplication::translate("quorvane", "files"),
        QCoreApplication::translate("quorvane", "Video files to add to the list."),
        QStringLiteral("[FILE...]"));
    parser.process(application);

    // The exit sequence ends the event loop itself, once the settings are saved.
    QApplication::setQuitOnLastWindowClosed(false);
    QtDesktop seam;
    setDesktop(&seam);
    // No application display name of our own: Qt would add it to every window title. Message
    // boxes without a title take the application name, which start-up sets to ProductName.
    if (!modMain::startApplication(QString(), parser.positionalArguments()))
        return 1;
    const int status = QApplication::exec();
    modMain::releaseMainWindow();
    return status;
}
