// quorvane-cli: the batch converter without a display, on the same core, product information
// and presets as the desktop program.
#include "app/modConfig.h"
#include "base/AppState.h"
#include "base/modUtil.h"
#include "cli/CliHost.h"
#include "cli/InterruptWatcher.h"
#include "cli/TerminalProgress.h"
#include "conversion/EncoderCommand.h"
#include "conversion/modConvert.h"
#include "presets/modPreset.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

enum ExitStatus { kAllDone = 0, kSomeFailed = 1, kBadUsage = 2 };

// The shell's convention for a program ended by a signal: 128 + its number (130 for Ctrl+C).
int interruptedStatus(const InterruptWatcher& interrupt) {
    return 128 + interrupt.signal();
}

void out(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void err(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

int listPresets() {
    for (const QString& destination : appState().DestinationFiles.keys()) {
        modPreset::loadPresets(destination);
        const PresetTablePtr table = appState().presetCache.value(destination).value_or(nullptr);
        if (!table)
            continue;
        for (const auto& entry : *table)
            out(destination + u'\t' + entry.first);
    }
    return kAllDone;
}

int probeFiles(const QStringList& files, const InterruptWatcher& interrupt) {
    int status = kAllDone;
    for (const QString& file : files) {
        if (interrupt.interrupted())
            return interruptedStatus(interrupt);
        const VideoInfoPtr info = modConvert::getVideoInfo(QFileInfo(file).absoluteFilePath());
        if (!info->isValid)
            status = kSomeFailed;
        out(QStringList{file, info->Duration, info->Size, info->VideoWidth.value_or(QString()),
                        info->VideoHeight.value_or(QString()),
                        info->isValid ? QStringLiteral("OK") : info->errStr}
                .join(u'\t'));
    }
    return status;
}

struct ConvertRequest {
    QString destination;
    QString preset;
    QString output;
    bool overwrite = false;
    bool printCommand = false;
    QStringList files;
};

int convert(const ConvertRequest& request, InterruptWatcher& interrupt) {
    AppState& s = appState();
    if (!s.DestinationFiles.contains(request.destination)) {
        err(QStringLiteral("Unknown destination \"%1\". quorvane-cli --list shows the destinations "
                           "and presets.")
                .arg(request.destination));
        return kBadUsage;
    }
    modPreset::loadPresets(request.destination);
    const PresetTablePtr table = s.presetCache.value(request.destination).value_or(nullptr);
    if (!table || !table->contains(request.preset)) {
        err(QStringLiteral(
                "Unknown preset \"%1\" for \"%2\". quorvane-cli --list shows the presets.")
                .arg(request.preset, request.destination));
        return kBadUsage;
    }
    if (request.files.isEmpty()) {
        err(QStringLiteral("No files to convert were given."));
        return kBadUsage;
    }
    // The encoder runs in the program folder: every path it gets must be absolute.
    const QString folder = QFileInfo(request.output).absoluteFilePath();
    if (!request.printCommand) {
        const QString reason = modUtil::createFolder(folder);
        if (!reason.isEmpty()) {
            err(QStringLiteral("Can't create the output folder \"%1\": %2.").arg(folder, reason));
            return kBadUsage;
        }
    }

    qsizetype rejected = 0;
    s.VideoList.clear();
    for (const QString& file : request.files) {
        const VideoInfoPtr info = modConvert::getVideoInfo(QFileInfo(file).absoluteFilePath());
        if (interrupt.interrupted())
            return interruptedStatus(interrupt);
        if (!info->isValid) {
            err(QStringLiteral("Failed to load video file: ") + info->filePath +
                QStringLiteral(". ") + info->errStr);
            ++rejected;
            continue;
        }
        s.VideoList.append(info);
    }

    CliHost host(folder, request.destination, request.preset, table, request.overwrite, rejected);
    if (request.printCommand) {
        const PresetPtr preset = host.presetNamed(request.preset);
        QStringList inputPaths;
        for (const VideoInfoPtr& video : s.VideoList)
            inputPaths.append(video->filePath);
        // The names the batch would choose: never over one of its inputs.
        const BatchInputs inputs(inputPaths);
        for (const VideoInfoPtr& video : s.VideoList) {
            const QString output = modConvert::getOutputPath(video->filePath, folder, *preset,
                                                             request.overwrite, inputs);
            out(buildEncoderCommand(video->filePath, output, *preset, request.destination).text);
        }
        return rejected > 0 ? kSomeFailed : kAllDone;
    }
    if (s.VideoList.isEmpty()) {
        err(batchSummary(BatchResult(), rejected));
        return kSomeFailed;
    }

    TerminalProgress view(::isatty(STDERR_FILENO) == 1, s.PriorityIndex);
    interrupt.setHandler([&view] { view.requestAbort(); });
    const BatchResult result = modConvert::convertFiles(host, view);
    interrupt.setHandler({});
    if (interrupt.interrupted())
        return interruptedStatus(interrupt);
    return rejected == 0 && result.allDone() ? kAllDone : kSomeFailed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts video files with the presets of the desktop program, without a display.\n"
        "Progress and messages go to standard error, --list and --probe data to standard "
        "output.\n"
        "Exit status: 0 every file converted, 1 a file failed or was rejected, 2 bad usage, "
        "128 + the signal's number when interrupted (130 for Ctrl+C)."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("List every destination and preset."));
    const QCommandLineOption probe(QStringLiteral("probe"), QStringLiteral("Describe the files."));
    const QCommandLineOption destination(QStringLiteral("destination"),
                                         QStringLiteral("Destination to convert for."),
                                         QStringLiteral("name"));
    const QCommandLineOption preset(QStringLiteral("preset"),
                                    QStringLiteral("Preset of that destination."),
                                    QStringLiteral("name"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Output folder (made when missing)."),
                                    QStringLiteral("folder"));
    const QCommandLineOption overwrite(
        QStringLiteral("overwrite"),
        QStringLiteral("Overwrite existing outputs instead of adding \"(new)\"."));
    const QCommandLineOption printCommand(
        QStringLiteral("print-command"),
        QStringLiteral("Print each file's encoder options; convert nothing."));
    parser.addOptions({list, probe, destination, preset, output, overwrite, printCommand});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Video files."),
                                 QStringLiteral("FILE..."));

    if (!parser.parse(QCoreApplication::arguments())) {
        err(parser.errorText());
        return kBadUsage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out(parser.helpText());
        return kAllDone;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out(QStringLiteral("quorvane-cli ") + QCoreApplication::applicationVersion());
        return kAllDone;
    }
    const int modes =
        int(parser.isSet(list)) + int(parser.isSet(probe)) + int(parser.isSet(destination));
    if (modes != 1 ||
        (parser.isSet(destination) && (!parser.isSet(preset) || !parser.isSet(output)))) {
        err(QStringLiteral("Give one of --list, --probe FILE... or --destination NAME --preset "
                           "NAME --output DIR FILE...\n") +
            parser.helpText());
        return kBadUsage;
    }

    if (!modConfig::initApplication(QCoreApplication::applicationDirPath()))
        return kBadUsage;
    InterruptWatcher interrupt;

    if (parser.isSet(list))
        return listPresets();
    if (parser.isSet(probe)) {
        if (parser.positionalArguments().isEmpty()) {
            err(QStringLiteral("No files to probe were given."));
            return kBadUsage;
        }
        return probeFiles(parser.positionalArguments(), interrupt);
    }
    ConvertRequest request;
    request.destination = parser.value(destination);
    request.preset = parser.value(preset);
    request.output = parser.value(output);
    request.overwrite = parser.isSet(overwrite);
    request.printCommand = parser.isSet(printCommand);
    request.files = parser.positionalArguments();
    return convert(request, interrupt);
}
