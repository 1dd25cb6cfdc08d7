// quorvane-cli: the batch converter without a display, on the same core, product information
// and presets as the desktop program.
#include "app/ProgramFolders.h"
#include "app/Translations.h"
#include "app/Configuration.h"
#include "base/AppState.h"
#include "base/OutputFolderName.h"
#include "base/RegularFile.h"
#include "base/VisibleText.h"
#include "base/StringHelpers.h"
#include "base/FileHelpers.h"
#include "cli/CliHost.h"
#include "cli/FfmpegPreview.h"
#include "cli/FileList.h"
#include "cli/InterruptWatcher.h"
#include "cli/OrderedProbe.h"
#include "cli/ParallelBatch.h"
#include "cli/PartProgress.h"
#include "cli/ProbeJson.h"
#include "cli/RecordField.h"
#include "cli/TerminalProgress.h"
#include "conversion/EncoderCommand.h"
#include "conversion/ParallelJobs.h"
#include "conversion/ProbeQueue.h"
#include "conversion/VideoInfoFile.h"
#include "conversion/VideoProbe.h"
#include "conversion/Conversion.h"
#include "presets/PresetLibrary.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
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
    for (const QString& destination : appState().destinationFiles.keys()) {
        PresetLibrary::loadPresets(destination);
        const PresetTablePtr table = appState().presetCache.value(destination).value_or(nullptr);
        if (!table)
            continue;
        // Records, escaped as --probe's are: a name may hold a tab, a line break or an escape.
        for (const auto& entry : *table)
            out(recordField(destination) + u'\t' + recordField(entry.first));
    }
    return kAllDone;
}

QStringList absolutePaths(const QStringList& files) {
    QStringList paths;
    for (const QString& file : files)
        paths.append(QFileInfo(file).absoluteFilePath());
    return paths;
}

int probeFiles(const QStringList& files, bool json, InterruptWatcher& interrupt) {
    int status = kAllDone;
    const bool whole = probeInOrder(
        absolutePaths(files), interrupt, [&](qsizetype index, const VideoInfoPtr& info) {
            const QString& file = files.at(index);
            if (!info->isValid)
                status = kSomeFailed;
            if (json) {
                out(QString::fromUtf8(probeJsonLine(file, *info)));
                return;
            }
            QStringList fields{file,
                               info->duration,
                               info->size,
                               info->videoWidth.value_or(QString()),
                               info->videoHeight.value_or(QString()),
                               info->isValid ? QStringLiteral("OK") : info->errorText};
            for (QString& field : fields)
                field = recordField(field);
            out(fields.join(u'\t'));
        });
    return whole ? status : interruptedStatus(interrupt);
}

struct ConvertRequest {
    QString destination;
    QString preset;
    QString output;
    bool overwrite = false;
    bool printCommand = false;
    int jobs = 1; // files at once; 0: as suits the cores and the preset
    // This process converts its files as a part of a larger batch of these files.
    std::optional<QStringList> wholeBatch;
    qsizetype partPosition = 0; // of the part's file in wholeBatch
    QString probed; // what the batch's probe learned of this part's one file
    QStringList files;
};

// The files converted at once: as asked, or for 0 what suits the cores and the preset; never
// more than there are files. A part of a batch converts its files one after another.
int filesAtOnce(const ConvertRequest& request, const Preset& preset, qsizetype files) {
    if (request.wholeBatch)
        return 1;
    const int jobs = request.jobs != 0
                         ? request.jobs
                         : automaticJobs(preset, request.destination, QThread::idealThreadCount());
    return static_cast<int>(std::min<qsizetype>(jobs, files));
}

// The probe's record handed over with a part's one file; null when there is none for it.
VideoInfoPtr takenOverProbe(const ConvertRequest& request) {
    if (request.probed.isEmpty() || request.files.size() != 1)
        return nullptr;
    const VideoInfoPtr known = VideoInfoFile::read(request.probed);
    if (!known || !known->isValid || known->filePath != absolutePaths(request.files).constFirst())
        return nullptr;
    return known;
}

int convert(const ConvertRequest& request, InterruptWatcher& interrupt) {
    AppState& s = appState();
    if (!s.destinationFiles.contains(request.destination)) {
        err(QCoreApplication::translate("quorvane-cli",
                                        "Unknown destination \"%1\". quorvane-cli --list shows the "
                                        "destinations and presets.")
                .arg(VisibleText::shown(request.destination)));
        return kBadUsage;
    }
    PresetLibrary::loadPresets(request.destination);
    const PresetTablePtr table = s.presetCache.value(request.destination).value_or(nullptr);
    if (!table || !table->contains(request.preset)) {
        err(QCoreApplication::translate(
                "quorvane-cli",
                "Unknown preset \"%1\" for \"%2\". quorvane-cli --list shows the presets.")
                .arg(VisibleText::shown(request.preset), VisibleText::shown(request.destination)));
        return kBadUsage;
    }
    if (request.files.isEmpty()) {
        err(QCoreApplication::translate("quorvane-cli", "No files to convert were given."));
        return kBadUsage;
    }
    if (StringHelpers::trimBlanks(request.output).isEmpty()) {
        err(QCoreApplication::translate("quorvane-cli", "No output folder was given."));
        return kBadUsage;
    }
    // The folder is used as given or not at all: the batch would drop blanks around it, and a
    // name that is not UTF-8 would be made as another folder.
    if (const QString problem = OutputFolderName::problem(request.output); !problem.isEmpty()) {
        err(problem);
        return kBadUsage;
    }
    // The encoder runs in the program folder: every path it gets must be absolute.
    const QString folder = QFileInfo(request.output).absoluteFilePath();
    if (!request.printCommand) {
        const QString reason = FileHelpers::createFolder(folder);
        if (!reason.isEmpty()) {
            err(QCoreApplication::translate("quorvane-cli",
                                            "Can't create the output folder \"%1\": %2.")
                    .arg(VisibleText::shown(folder), reason));
            return kBadUsage;
        }
    }

    // Probes run several at once; the batch starts as soon as its first file is known and the
    // rest join it as their answers come, in the order given.
    CliHost host(folder, request.destination, request.preset, table, request.overwrite);
    s.videoList.clear();
    ProbeQueue probes;
    const QMetaObject::Connection beforeBatch =
        QObject::connect(&probes, &ProbeQueue::probed, [&](qsizetype, const VideoInfoPtr& info) {
            if (info->isValid)
                s.videoList.append(info);
            else
                err(host.rejectFile(*info));
        });
    interrupt.setHandler([&probes] { probes.stop(); });
    // A part of a batch takes over what the batch's probe learned of its file.
    if (const VideoInfoPtr known = takenOverProbe(request))
        s.videoList.append(known);
    else
        probes.start(absolutePaths(request.files));
    const auto stillProbing = [&probes] { return probes.total() > 0 && !probes.isFinished(); };
    // Printing commands needs every name the batch would take, and a batch split into parts
    // every file.
    const bool wantsAll = request.printCommand ||
                          filesAtOnce(request, *table->value(request.preset).value_or(nullptr),
                                      request.files.size()) > 1;
    while (stillProbing() && (wantsAll || s.videoList.isEmpty()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(beforeBatch);
    interrupt.setHandler({});
    if (interrupt.interrupted())
        return interruptedStatus(interrupt);

    host.setWholeBatchFiles(request.wholeBatch, request.partPosition);
    if (request.printCommand) {
        const PresetPtr preset = host.presetNamed(request.preset);
        QStringList inputPaths;
        for (const VideoInfoPtr& video : s.videoList)
            inputPaths.append(video->filePath);
        // The names the batch would choose: never over one of its inputs.
        const BatchInputs inputs(inputPaths);
        bool previewFailed = false;
        // Exact for a script to run; on a terminal, names must not reach it raw.
        const bool toTerminal = ::isatty(STDOUT_FILENO) == 1;
        const auto shown = [toTerminal](const QString& text) {
            return toTerminal ? VisibleText::shown(text) : text;
        };
        QSet<QString> given;
        for (const VideoInfoPtr& video : s.videoList) {
            const QString output = Conversion::getOutputPath(video->filePath, folder, *preset,
                                                             request.overwrite, inputs, given);
            given.insert(output);
            const EncoderCommand command =
                buildEncoderCommand(video->filePath, output, *preset, request.destination);
            out(shown(command.text));
            // Under the options, what the encoder makes of them.
            const FfmpegPreview ffmpeg = previewFfmpegCommand(s.encoderPath, command.arguments);
            if (!ffmpeg.notes.isEmpty())
                err(VisibleText::shown(ffmpeg.notes));
            if (ffmpeg.ok)
                out(shown(ffmpeg.command));
            else
                previewFailed = true;
        }
        return host.rejectedCount() > 0 || previewFailed ? kSomeFailed : kAllDone;
    }
    if (s.videoList.isEmpty()) {
        // A part's summary is the whole batch's.
        if (!request.wholeBatch)
            err(batchSummary(BatchResult(), host.rejectedCount()));
        return kSomeFailed;
    }

    const int jobs = filesAtOnce(request, *host.presetNamed(request.preset), s.videoList.size());
    if (jobs > 1) {
        PartsRequest parts;
        parts.outputFolder = folder;
        parts.partArguments = {QStringLiteral("--destination"), request.destination,
                               QStringLiteral("--preset"),      request.preset,
                               QStringLiteral("--output"),      folder};
        if (request.overwrite)
            parts.partArguments.append(QStringLiteral("--overwrite"));
        parts.jobs = jobs;
        parts.rejected = host.rejectedCount();
        if (const std::optional<BatchResult> result =
                convertInParts(s.videoList, parts, interrupt)) {
            if (interrupt.interrupted())
                return interruptedStatus(interrupt);
            return host.rejectedCount() == 0 && result->allDone() ? kAllDone : kSomeFailed;
        }
    }

    const std::unique_ptr<TerminalProgress> view =
        request.wholeBatch
            ? std::make_unique<PartProgress>(s.priorityIndex)
            : std::make_unique<TerminalProgress>(::isatty(STDERR_FILENO) == 1, s.priorityIndex);
    interrupt.setHandler([&view] { view->requestAbort(); });
    const BatchResult result =
        Conversion::convertFiles(host, *view, stillProbing() ? &probes : nullptr);
    interrupt.setHandler({});
    if (interrupt.interrupted())
        return interruptedStatus(interrupt);
    return host.rejectedCount() == 0 && result.allDone() ? kAllDone : kSomeFailed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    installTranslations(findProgramFolders(QCoreApplication::applicationDirPath()).dataFolder);

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "quorvane-cli",
        "Converts video files with the presets of the desktop program, without a display.\n"
        "Progress and messages go to standard error, --list and --probe data to standard "
        "output.\n"
        "Exit status: 0 every file converted, 1 a file failed or was rejected, 2 bad usage, "
        "128 + the signal's number when interrupted (130 for Ctrl+C)."));
    // Qt's help option would offer --help-all, whose extra options mean nothing here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QCoreApplication::translate("quorvane-cli", "Show this help."));
    parser.addOption(help);
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("quorvane-cli", "Show the version."));
    parser.addOption(version);
    const QCommandLineOption list(
        QStringLiteral("list"),
        QCoreApplication::translate("quorvane-cli",
                                    "List every destination and preset, one line each, separated "
                                    "by a tab and escaped as with --probe."));
    const QCommandLineOption probe(
        QStringLiteral("probe"),
        QCoreApplication::translate(
            "quorvane-cli",
            "Describe the files, one line each: name, duration, size, width, height and OK or the "
            "reason, separated by tabs; tabs, line breaks, other control characters and "
            "backslashes written as C escapes."));
    const QCommandLineOption destination(
        QStringLiteral("destination"),
        QCoreApplication::translate("quorvane-cli", "Destination to convert for."),
        QCoreApplication::translate("quorvane-cli", "name"));
    const QCommandLineOption preset(
        QStringLiteral("preset"),
        QCoreApplication::translate("quorvane-cli", "Preset of that destination."),
        QCoreApplication::translate("quorvane-cli", "name"));
    const QCommandLineOption output(
        QStringLiteral("output"),
        QCoreApplication::translate("quorvane-cli", "Output folder (made when missing)."),
        QCoreApplication::translate("quorvane-cli", "folder"));
    const QCommandLineOption overwrite(
        QStringLiteral("overwrite"),
        QCoreApplication::translate("quorvane-cli",
                                    "Overwrite existing outputs instead of adding \"(new)\"."));
    const QCommandLineOption printCommand(
        QStringLiteral("print-command"),
        QCoreApplication::translate("quorvane-cli",
                                    "Print each file's encoder options and, under them, the FFmpeg "
                                    "command they run (quoted for a shell); convert nothing."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QCoreApplication::translate("quorvane-cli",
                                    "With --probe: one JSON object per file and line (path, "
                                    "duration in seconds, size in bytes, width, height, "
                                    "video_codec, audio_codec, ok, error)."));
    const QCommandLineOption jobs(
        QStringLiteral("jobs"),
        QCoreApplication::translate("quorvane-cli",
                                    "Convert n files at once (default 1: one after another; 0: as "
                                    "many as suit the processor cores and the preset)."),
        QStringLiteral("n"));
    // Given by quorvane-cli to the copies of itself that each convert a part of its batch: the
    // file listing the whole batch's files.
    QCommandLineOption batchPart(QStringLiteral("batch-part"),
                                 QStringLiteral("Convert the files as a part of the batch listed."),
                                 QStringLiteral("list"));
    batchPart.setFlags(QCommandLineOption::HiddenFromHelp);
    // Given with --batch-part: where the part's one file stands in that list.
    QCommandLineOption partPosition(QStringLiteral("batch-position"),
                                    QStringLiteral("The place of the file in the batch's list."),
                                    QStringLiteral("n"));
    partPosition.setFlags(QCommandLineOption::HiddenFromHelp);
    // Given with --batch-part: the file holding what the batch's probe learned of the part's file.
    QCommandLineOption probed(QStringLiteral("probed"),
                              QStringLiteral("What the probe learned of the file."),
                              QStringLiteral("record"));
    probed.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({list, probe, destination, preset, output, overwrite, printCommand, json,
                       jobs, batchPart, partPosition, probed});
    parser.addPositionalArgument(QCoreApplication::translate("quorvane-cli", "files"),
                                 QCoreApplication::translate("quorvane-cli", "Video files."),
                                 QStringLiteral("FILE..."));

    if (!parser.parse(QCoreApplication::arguments())) {
        err(VisibleText::shown(parser.errorText()));
        return kBadUsage;
    }
    if (parser.isSet(help)) {
        out(parser.helpText());
        return kAllDone;
    }
    if (parser.isSet(version)) {
        out(QStringLiteral("quorvane-cli ") + QCoreApplication::applicationVersion());
        return kAllDone;
    }
    const int modes =
        int(parser.isSet(list)) + int(parser.isSet(probe)) + int(parser.isSet(destination));
    if (modes != 1 ||
        (parser.isSet(destination) && (!parser.isSet(preset) || !parser.isSet(output)))) {
        err(QCoreApplication::translate("quorvane-cli",
                                        "Give one of --list, --probe FILE... or --destination NAME "
                                        "--preset NAME --output DIR FILE...") +
            u'\n' + parser.helpText());
        return kBadUsage;
    }
    if (parser.isSet(json) && !parser.isSet(probe)) {
        err(QCoreApplication::translate("quorvane-cli", "--json goes with --probe."));
        return kBadUsage;
    }
    const QCommandLineOption* const convertingOnly[] = {&jobs, &batchPart, &partPosition, &probed};
    for (const QCommandLineOption* converting : convertingOnly) {
        if (parser.isSet(*converting) && !parser.isSet(destination)) {
            err(QCoreApplication::translate("quorvane-cli", "--%1 goes with --destination.")
                    .arg(converting->names().constFirst()));
            return kBadUsage;
        }
    }
    int jobCount = 1;
    if (parser.isSet(jobs)) {
        bool ok = false;
        jobCount = parser.value(jobs).toInt(&ok);
        if (!ok || jobCount < 0) {
            err(QCoreApplication::translate(
                    "quorvane-cli",
                    "--jobs takes a whole number of files to convert at once, 0 or more (0: as "
                    "many as suit the cores and the preset), not \"%1\".")
                    .arg(VisibleText::shown(parser.value(jobs))));
            return kBadUsage;
        }
    }

    // Describing files or presets makes no folder and writes no settings.
    const bool converting = parser.isSet(destination);
    if (!Configuration::initApplication(QCoreApplication::applicationDirPath(),
                                    converting ? Configuration::StartUp::Full
                                               : Configuration::StartUp::LookOnly))
        return kBadUsage;
    // Loaded while the presets are read, so the first file is probed without its start-up.
    if (converting || parser.isSet(probe))
        Conversion::startProbeWorker();
    InterruptWatcher interrupt;

    if (parser.isSet(list))
        return listPresets();
    if (parser.isSet(probe)) {
        if (parser.positionalArguments().isEmpty()) {
            err(QCoreApplication::translate("quorvane-cli", "No files to probe were given."));
            return kBadUsage;
        }
        return probeFiles(parser.positionalArguments(), parser.isSet(json), interrupt);
    }
    ConvertRequest request;
    request.destination = parser.value(destination);
    request.preset = parser.value(preset);
    request.output = parser.value(output);
    request.overwrite = parser.isSet(overwrite);
    request.printCommand = parser.isSet(printCommand);
    request.jobs = jobCount;
    request.probed = parser.value(probed);
    // A missing record is probed again; anything but a regular file of sane size is refused.
    if (const QString problem =
            request.probed.isEmpty()
                ? QString()
                : RegularFile::problemWith(request.probed, RegularFile::kLibraryLimit);
        !problem.isEmpty()) {
        err(QCoreApplication::translate("quorvane-cli", "Can't read the probe record \"%1\": %2.")
                .arg(VisibleText::shown(request.probed), problem));
        return kBadUsage;
    }
    if (parser.isSet(batchPart)) {
        QString problem;
        request.wholeBatch = readFileList(parser.value(batchPart), &problem);
        if (!request.wholeBatch) {
            err(QCoreApplication::translate("quorvane-cli",
                                            "Can't read the list of the batch's files \"%1\": %2.")
                    .arg(VisibleText::shown(parser.value(batchPart)), problem));
            return kBadUsage;
        }
    }
    request.files = parser.positionalArguments();
    if (request.wholeBatch || parser.isSet(partPosition)) {
        bool ok = false;
        request.partPosition = parser.value(partPosition).toLongLong(&ok);
        if (!request.wholeBatch || !ok || request.partPosition < 0 ||
            request.partPosition >= request.wholeBatch->size() ||
            request.files != QStringList{request.wholeBatch->at(request.partPosition)}) {
            err(QCoreApplication::translate("quorvane-cli",
                                            "--batch-part and --batch-position name one file "
                                            "given and its place in the batch's list."));
            return kBadUsage;
        }
    }
    return convert(request, interrupt);
}
