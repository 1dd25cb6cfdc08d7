#include "app/ProgramFolders.h"
#include "app/Translations.h"
#include "app/gui/GuiLifecycle.h"
#include "platform/gui/QtDesktop.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstring>

namespace {

// Whether the arguments ask for the help or the version alone, which are printed without a
// display: a window application cannot even start without one.
bool onlyDescribes(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        for (const char* option : {"-h", "--help", "-?", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    }
    return false;
}

// Parses the arguments; help, the version and unknown options end the program here.
void parseArguments(QCommandLineParser& parser, const QCoreApplication& application) {
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    installTranslations(findProgramFolders(QCoreApplication::applicationDirPath()).dataFolder);
    parser.setApplicationDescription(QCoreApplication::translate(
        "quorvane", "Converts video files for phones, tablets, players and the web."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QCoreApplication::translate("quorvane", "files"),
        QCoreApplication::translate("quorvane", "Video files to add to the list."),
        QStringLiteral("[FILE...]"));
    parser.process(application);
}

} // namespace

int main(int argc, char* argv[]) {
    if (onlyDescribes(argc, argv)) {
        const QCoreApplication application(argc, argv);
        QCommandLineParser parser;
        parseArguments(parser, application); // prints and exits
        return 0;
    }
    QApplication application(argc, argv);
    // --help-all adds the toolkit's own options (-platform, -style, ...), which QApplication
    // has taken out of the arguments already.
    QCommandLineParser parser;
    parseArguments(parser, application);

    // The exit sequence ends the event loop itself, once the settings are saved.
    QApplication::setQuitOnLastWindowClosed(false);
    QtDesktop seam;
    setDesktop(&seam);
    // No application display name of our own: Qt would add it to every window title. Message
    // boxes without a title take the application name, which start-up sets to ProductName.
    if (!GuiLifecycle::startApplication(QString(), parser.positionalArguments()))
        return 1;
    const int status = QApplication::exec();
    GuiLifecycle::releaseMainWindow();
    return status;
}
