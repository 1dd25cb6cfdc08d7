#include "app/CommandLineHelp.h"
#include "app/SingleInstance.h"
#include "app/Translations.h"
#include "app/gui/GuiLifecycle.h"
#include "platform/gui/QtDesktop.h"
#include "settings/ProgramFolders.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

namespace {

// Whether the arguments ask for the help or the version alone, which are printed without a
// display: a window application cannot even start without one.
bool onlyDescribes(const QStringList& arguments) {
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QStringLiteral("--") || !argument.startsWith(u'-'))
            return false; // options end at "--" or the first file
        for (const char* option : {"-h", "--help", "-?", "-v", "--version"})
            if (argument == QLatin1String(option))
                return true;
    }
    return false;
}

// Without it, a start while a window is open hands its files to that window.
const QCommandLineOption& newWindowOption() {
    static const QCommandLineOption option(
        QStringLiteral("new-window"),
        QCoreApplication::translate("quorvane",
                                    "Open a window of its own even when one is already open."));
    return option;
}

// Parses the arguments; help, the version and unknown options end the program here. Options end
// at the first file, so a file named like an option among globbed names stays a file.
void parseArguments(QCommandLineParser& parser, const QStringList& arguments) {
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    installTranslations(findProgramFolders(QCoreApplication::applicationDirPath()).programFolder);
    parser.setApplicationDescription(QCoreApplication::translate(
        "quorvane", "Converts video files for phones, tablets, players and the web."));
    const QCommandLineOption help =
        helpOption({QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")});
    parser.addOption(help);
    parser.addVersionOption();
    parser.addOption(newWindowOption());
    parser.addPositionalArgument(
        QCoreApplication::translate("quorvane", "files"),
        QCoreApplication::translate("quorvane", "Video files to add to the list."),
        QStringLiteral("[FILE...]"));
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.process(arguments);
    if (parser.isSet(help))
        parser.showHelp(0);
}

// The arguments as the program got them. The toolkit is given the program's name alone: it
// would take -platform, -platformpluginpath, -style, -reverse and others as its own wherever
// they stand, even after "--", so a file named like one of them could load a library.
QStringList takeArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    const QStringList arguments = takeArguments(argc, argv);
    int toolkitArgc = argc > 0 ? 1 : 0;
    if (onlyDescribes(arguments)) {
        const QCoreApplication application(toolkitArgc, argv);
        QCommandLineParser parser;
        parseArguments(parser, arguments); // prints and exits
        return 0;
    }
    QApplication application(toolkitArgc, argv);
    QCommandLineParser parser;
    parseArguments(parser, arguments);
    // Relative to this start's folder, which the window that takes them does not share.
    QStringList files;
    for (const QString& file : parser.positionalArguments())
        files.append(QFileInfo(file).absoluteFilePath());
    SingleInstance instance;
    if (!instance.claim() && !parser.isSet(newWindowOption()) && instance.handOver(files))
        return 0;

    // The exit sequence ends the event loop itself, once the settings are saved.
    QApplication::setQuitOnLastWindowClosed(false);
    QtDesktop seam;
    setDesktop(&seam);
    // No application display name of our own: Qt would add it to every window title. Message
    // boxes without a title take the application name, which start-up sets to ProductName.
    GuiLifecycle lifecycle;
    if (!lifecycle.startApplication(QString(), files))
        return 1;
    lifecycle.takeFilesFrom(instance);
    const int status = QApplication::exec();
    lifecycle.releaseMainWindow();
    return status;
}
