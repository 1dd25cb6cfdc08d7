// quorvane-cli: the batch converter without a display, on the same core, product information
// and presets as the desktop program.
#include "app/AppContext.h"
#include "app/CommandLineHelp.h"
#include "app/Configuration.h"
#include "app/Translations.h"
#include "base/FileHelpers.h"
#include "base/VisibleText.h"
#include "cli/BatchChoice.h"
#include "cli/FfmpegPreview.h"
#include "cli/InterruptWatcher.h"
#include "cli/OrderedProbe.h"
#include "cli/PlanModes.h"
#include "cli/ProbeJson.h"
#include "cli/RecordField.h"
#include "cli/ResumeMode.h"
#include "cli/TerminalLines.h"
#include "cli/TerminalProgress.h"
#include "cli/WatchMode.h"
#include "engine/BatchRequest.h"
#include "engine/BatchSession.h"
#include "engine/EncoderCommand.h"
#include "engine/ParallelJobs.h"
#include "plan/JournaledBatch.h"
#include "presets/LoadedPresets.h"
#include "presets/PresetLibrary.h"
#include "probe/ProbeQueue.h"
#include "probe/VideoProbe.h"
#include "settings/ProgramFolders.h"
#include "settings/RunCount.h"
#include "settings/SettingKeys.h"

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

using TerminalLines::err;
using TerminalLines::out;

// Also the statuses of this program's early exits: kSomeFailed covers files rejected by the probe
// as well as failed conversions, and kBadUsage also covers an output folder that cannot be made
// and a start-up that fails.
enum ExitStatus { kAllDone = 0, kSomeFailed = 1, kBadUsage = 2 };

// The shell's convention for a program ended by a signal: 128 + its number (130 for Ctrl+C).
int interruptedStatus(const InterruptWatcher& interrupt) {
    // Meaningful only once a signal has been caught. SIGTERM, number 15, gives 143.
    return 128 + interrupt.signal();
}

int listPresets(AppContext& app) {
    for (const QString& destination : app.presets.destinationFiles().keys()) {
        PresetLibrary::loadPresets(app.presets, destination);
        // Tables are loaded one destination at a time just above. One that still has no table is
        // left out of the list and does not change the exit status.
        const PresetTablePtr table = app.presets.table(destination);
        if (!table)
            continue;
        // Records, escaped as --probe's are: a name may hold a tab, a line break or an escape.
        for (const auto& entry : *table)
            out(recordField(destination) + u'\t' + recordField(entry.first));
    }
    return kAllDone;
}

// Keeps the order and the number of the files, so an index into the result is also an index into
// the names as the user typed them. probeFiles() relies on this.
QStringList absolutePaths(const QStringList& files) {
    QStringList paths;
    for (const QString& file : files)
        paths.append(QFileInfo(file).absoluteFilePath());
    return paths;
}

// Prints one record per answer as it comes. The probe works on absolute paths, but the index leads
// back to the name as it was given, and that is what gets printed. An invalid file still gets its
// line, with the reason in the last field, and turns the status to 1 for the whole run; a later
// good file does not turn it back.
int probeFiles(AppContext& app, const QStringList& files, bool json, InterruptWatcher& interrupt) {
    int status = kAllDone;
    const bool whole = probeInOrder(
        app.probeSettings(), absolutePaths(files), interrupt,
        [&](qsizetype index, const VideoInfoPtr& info) {
            const QString& file = files.at(index);
            if (!info->isValid)
                status = kSomeFailed;
            if (json) {
                out(QString::fromUtf8(probeJsonLine(file, *info)));
                return;
            }
            // An unknown width or height becomes an empty field and is not left out, so a script
            // finds the status in the sixth field of each line.
            QStringList fields{file,
                               info->durationText(),
                               info->sizeText(),
                               info->videoWidth ? QString::number(*info->videoWidth) : QString(),
                               info->videoHeight ? QString::number(*info->videoHeight) : QString(),
                               info->isValid ? QStringLiteral("OK") : info->errorText};
            // Escaped before joining, so the only raw tabs in the line are the five separators.
            for (QString& field : fields)
                field = recordField(field);
            out(fields.join(u'\t'));
        });
    // An unfinished run reports the signal even if a file had already failed.
    return whole ? status : interruptedStatus(interrupt);
}

struct ConvertRequest {
    QString destination;
    QString preset;
    QString output;
    bool overwrite = false;
    bool printCommand = false;
    int jobs = 1; // files at once; 0: as suits the cores and the preset
    QStringList files;
};

// Prints two lines per video, the encoder's options and the FFmpeg command made from them, and
// starts no conversion. The videos are those that passed the probe; rejected is the number that
// did not, and it matters only for the exit status.
int printCommands(const QString& encoderPath, const QList<VideoInfoPtr>& videos,
                  const QString& folder, const Preset& preset, const ConvertRequest& request,
                  qsizetype rejected) {
    QStringList inputPaths;
    for (const VideoInfoPtr& video : videos)
        inputPaths.append(video->filePath);
    // The names the batch would choose: never over one of its inputs.
    const BatchInputs inputs(inputPaths);
    bool previewFailed = false;
    // Exact for a script to run; on a terminal, names must not reach it raw.
    const bool toTerminal = ::isatty(STDOUT_FILENO) == 1;
    // Piped output keeps the exact bytes of the names, so a script can run the command. The notes
    // below go through VisibleText in either case, because they are for a person to read.
    const auto shown = [toTerminal](const QString& text) {
        return toTerminal ? VisibleText::shown(text) : text;
    };
    // Names already handed out in this run. Nothing is written in this mode, so the disk cannot
    // show that a/clip.avi has taken the name that b/clip.avi would also ask for.
    QSet<QString> given;
    for (const VideoInfoPtr& video : videos) {
        const QString output = Conversion::getOutputPath(video->filePath, folder, preset,
                                                         request.overwrite, inputs, given);
        given.insert(output);
        const EncoderCommand command =
            buildEncoderCommand(video->filePath, output, preset, request.destination);
        out(shown(command.text));
        // Under the options, what the encoder makes of them.
        const FfmpegPreview ffmpeg = previewFfmpegCommand(encoderPath, command.arguments);
        if (!ffmpeg.notes.isEmpty())
            err(VisibleText::shown(ffmpeg.notes));
        // A failed preview does not end the loop: the remaining files are still printed, and the
        // failure shows in the exit status.
        if (ffmpeg.ok)
            out(shown(ffmpeg.command));
        else
            previewFailed = true;
    }
    // With three files given and one rejected, two commands are printed and the status is still 1.
    return rejected > 0 || previewFailed ? kSomeFailed : kAllDone;
}

// Probes the files and converts them, or prints their commands, under one event loop. Probe
// answers gather in batch until begin() finds enough to go on; from then on the session runs the
// conversion and its ended signal sets the exit status. The lambdas share these locals by
// reference, so they are valid only while this function runs.
int convert(AppContext& app, const ConvertRequest& request, InterruptWatcher& interrupt) {
    const std::optional<BatchChoice> choice =
        chooseBatch(app, request.destination, request.preset, request.output, request.files);
    if (!choice)
        return kBadUsage;
    // The encoder runs in the program folder: every path it gets must be absolute.
    const QString& folder = choice->outputFolder;
    // Printing commands must leave the disk as it was, so the folder is made only for a real
    // conversion.
    if (!request.printCommand) {
        if (const Outcome created = FileHelpers::createOutputFolder(folder); !created) {
            err(created.reason());
            return kBadUsage;
        }
    }

    BatchRequest batch =
        BatchRequest::fromSettings(app.settings, app.probeSettings(), app.product.name);
    // The choice and the command line replace what the settings gave, so these assignments have to
    // follow fromSettings().
    batch.preset = choice->preset;
    batch.destination = choice->destination;
    batch.outputFolder = folder;
    batch.overwrite = request.overwrite;
    batch.filesAtOnce = request.jobs;
    batch.whenDone = WhenDone::Nothing; // the machine is never shut down from here

    // Probes run several at once; the batch starts as soon as its first file is known and the
    // rest join it as their answers come, in the order given. Printing commands needs every
    // name the batch would take, and several files at once every rejection told first.
    const bool wantsAll = request.printCommand || batch.jobsFor(QThread::idealThreadCount()) > 1;
    // Declared before the session, and so destroyed after it: the session may hold a pointer to
    // this queue while it takes the later answers.
    ProbeQueue probes(app.probeSettings());
    BatchSession session;
    // Progress goes to standard error, so that is the stream tested for a terminal; standard
    // output may be piped at the same time.
    TerminalProgress view(::isatty(STDERR_FILENO) == 1);
    view.follow(session);
    // quorvane-cli's one event loop, until the batch has ended.
    QEventLoop loop;
    // begin() is called after each answer and again when probing finishes. This flag lets it act
    // once, and it tells the probed handler when to stop collecting.
    bool started = false;
    const auto stillProbing = [&probes] { return probes.total() > 0 && !probes.isFinished(); };
    // Waits while answers are due and either all of them are wanted or no valid file is known yet.
    // For example, with one job and three files of which the first is rejected, the first call
    // returns with rejectedBefore at 1, the second call starts the batch with one file, and the
    // third file reaches the session through the queue.
    const auto begin = [&] {
        if (started || (stillProbing() && (wantsAll || batch.files.isEmpty())))
            return;
        started = true;
        // Comes before any other outcome, so a signal caught during probing starts no batch and
        // prints no commands.
        if (interrupt.interrupted()) {
            loop.exit(interruptedStatus(interrupt));
            return;
        }
        if (request.printCommand) {
            loop.exit(printCommands(app.folders.encoderPath, batch.files, folder, *batch.preset,
                                    request, batch.rejectedBefore));
            return;
        }
        // Reached only when probing is over, since the test at the top waits while there is no
        // file. Every file was rejected, so the summary of an empty result is shown with the
        // number of rejections.
        if (batch.files.isEmpty()) {
            err(batchSummary(BatchResult(), batch.rejectedBefore));
            loop.exit(kSomeFailed);
            return;
        }
        // Replaces the handler that stopped the probes: from here a signal asks the session to
        // abort, and the loop ends through the session's ended signal.
        interrupt.setHandler([&session] { session.requestAbort(); });
        // Changes the settings in memory only. They are saved below once the session has started,
        // so a batch that fails to start is not counted on disk.
        batch.clearLog = RunCount::countBatch(app.settings);
        // Written down before its first encoder starts, to be resumed if this process dies.
        JournaledBatch* const journal = journalBatch(
            session, batch, stillProbing() ? absolutePaths(request.files) : QStringList());
        // The queue is handed over only while answers are due; with null the batch consists of the
        // files it already has. The journal is written before this call, so a failed start has to
        // drop it again or it would remain as a batch to resume.
        if (session.start(batch, stillProbing() ? &probes : nullptr))
            Configuration::saveSettings(app.settings); // the batch has counted itself
        else if (journal)
            journal->drop();
    };
    QObject::connect(&session, &BatchSession::ended, &loop, [&](const BatchResult& result) {
        // The batch is over, so a late signal must not ask it to abort.
        interrupt.setHandler({});
        // The signal decides the status even when every file was converted before the batch ended.
        // Otherwise 0 needs both no rejected file and all files done.
        if (interrupt.interrupted())
            loop.exit(interruptedStatus(interrupt));
        else
            loop.exit(result.rejected == 0 && result.allDone() ? kAllDone : kSomeFailed);
    });
    QObject::connect(&probes, &ProbeQueue::probed, &loop,
                     [&](qsizetype, const VideoInfoPtr& info) {
                         if (started)
                             return; // the batch takes it from here
                         if (info->isValid) {
                             batch.files.append(info);
                         } else {
                             // Counted as well as told, because the batch takes this number over
                             // and the exit status of printed commands depends on it.
                             ++batch.rejectedBefore;
                             err(info->rejection());
                         }
                         begin();
                     });
    // The last call to begin(), for the cases where no single answer was enough: all files
    // rejected, or all answers wanted. If the batch is already running it returns at once.
    QObject::connect(&probes, &ProbeQueue::finished, &loop, begin);
    // Stopping the probes does not set a status by itself; begin() sees the interruption and ends
    // the loop.
    interrupt.setHandler([&probes] { probes.stop(); });
    // Started only after the signals are connected and the handler is set, so no answer can arrive
    // unheard.
    probes.start(absolutePaths(request.files));
    return loop.exec();
}

} // namespace

// Settles everything the arguments alone can decide before initApplication() runs, so help, the
// version and most usage errors never depend on settings or presets. After that exactly one mode
// runs, and its return value is the exit status.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    // Must come before the options are built, because their descriptions are translated at the
    // moment they are constructed.
    installTranslations(findProgramFolders(QCoreApplication::applicationDirPath()).programFolder);
    AppContext app; // what start-up loads, for the whole run

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "quorvane-cli",
        "Converts video files with the presets of the desktop program, without a display.\n"
        "Progress and messages go to standard error, --list and --probe data to standard "
        "output.\n"
        "Exit status: 0 every file converted, 1 a file failed or was rejected, 2 bad usage, "
        "128 + the signal's number when interrupted (130 for Ctrl+C)."));
    const QCommandLineOption help = helpOption({QStringLiteral("h"), QStringLiteral("help")});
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
                                    "Convert n files at once, up to 64 (default 1: one after "
                                    "another; 0: as many as suit the processor cores and the "
                                    "preset)."),
        QStringLiteral("n"));
    const QCommandLineOption watch(
        QStringLiteral("watch"),
        QCoreApplication::translate(
            "quorvane-cli",
            "Convert every video file in the folder and every one that arrives, each once its "
            "writing has ended and once across runs, until ended by SIGTERM or Ctrl+C (with "
            "--destination, --preset and --output; no files)."),
        QCoreApplication::translate("quorvane-cli", "folder"));
    parser.addOptions(
        {list, probe, destination, preset, output, overwrite, printCommand, json, jobs, watch});
    const PlanOptions planOptions;
    parser.addOptions(planOptions.all());
    const ResumeOptions resumeOptions;
    parser.addOptions(resumeOptions.all());
    parser.addPositionalArgument(QCoreApplication::translate("quorvane-cli", "files"),
                                 QCoreApplication::translate("quorvane-cli", "Video files."),
                                 QStringLiteral("FILE..."));

    // Options end at the first file: a file named "--output=elsewhere" among globbed names is
    // a file, never an option.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // parse() only reports an error and leaves the exit to the caller, where process() would end
    // the program itself. That keeps the status at 2 and lets the message be escaped first, since
    // it may repeat what was typed.
    if (!parser.parse(QCoreApplication::arguments())) {
        err(VisibleText::shown(parser.errorText()));
        return kBadUsage;
    }
    // Checked before the rules on combining options, so --help works next to an otherwise
    // incomplete command line.
    if (parser.isSet(help)) {
        out(parser.helpText());
        return kAllDone;
    }
    if (parser.isSet(version)) {
        out(QStringLiteral("quorvane-cli ") + QCoreApplication::applicationVersion());
        return kAllDone;
    }
    // Resuming and plans leave before the mode count below, so those rules do not apply to them.
    // They also receive app before initApplication() has been called on it here.
    if (resumeOptions.anySet(parser))
        return runResumeMode(app, parser, resumeOptions);
    // The shared options are passed along so that the plan modes read the same --destination,
    // --preset, --output and --overwrite as a plain conversion.
    if (planOptions.anySet(parser))
        return runPlanMode(app, parser, planOptions, {destination, preset, output, overwrite});
    // Each set option adds one, so no mode gives 0 and --list with --probe gives 2; both are
    // refused. --watch is not counted, because it is a variant of --destination.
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
    // Options that mean something only in a conversion. Another one is covered by adding its
    // address here; the message takes the option's first name.
    const QCommandLineOption* const convertingOnly[] = {&jobs};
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
        // toInt() clears ok for text such as "two" and for numbers too large for an int, so both
        // are refused like -1. Zero is allowed and passed on as it is.
        if (!ok || jobCount < 0 || jobCount > kMostFilesAtOnce) {
            err(QCoreApplication::translate(
                    "quorvane-cli",
                    "--jobs takes a whole number of files to convert at once, from 0 to %1 (0: "
                    "as many as suit the cores and the preset), not \"%2\".")
                    .arg(QString::number(kMostFilesAtOnce),
                         VisibleText::shown(parser.value(jobs))));
            return kBadUsage;
        }
    }

    // The folder supplies the files, so naming some as well is refused. That --preset and --output
    // are present was already checked together with --destination.
    if (parser.isSet(watch) && (!parser.isSet(destination) || parser.isSet(printCommand) ||
                                !parser.positionalArguments().isEmpty())) {
        err(QCoreApplication::translate("quorvane-cli",
                                        "--watch goes with --destination, --preset and --output, "
                                        "without files."));
        return kBadUsage;
    }

    // Describing files or presets makes no folder and writes no settings.
    const bool converting = parser.isSet(destination);
    if (!Configuration::initApplication(app, QCoreApplication::applicationDirPath(),
                                        converting ? Configuration::StartUp::Full
                                                   : Configuration::StartUp::LookOnly))
        return kBadUsage;
    // Loaded while the presets are read, so the first file is probed without its start-up.
    if (converting || parser.isSet(probe))
        Probe::startProbeWorker(app.probeSettings());
    InterruptWatcher interrupt;

    if (parser.isSet(list))
        return listPresets(app);
    if (parser.isSet(probe)) {
        // An empty list is bad usage here; without this test probeFiles() would print nothing and
        // report success.
        if (parser.positionalArguments().isEmpty()) {
            err(QCoreApplication::translate("quorvane-cli", "No files to probe were given."));
            return kBadUsage;
        }
        return probeFiles(app, parser.positionalArguments(), parser.isSet(json), interrupt);
    }
    if (parser.isSet(watch)) {
        // Filled by position, so the values must follow the order of the members in WatchRequest.
        // The two waiting times are left out and keep their defaults until takeEnvironment() runs,
        // which therefore has to come before the watch starts.
        WatchRequest watching{parser.value(watch),  parser.value(destination), parser.value(preset),
                              parser.value(output), parser.isSet(overwrite),   jobCount};
        watching.takeEnvironment();
        return runWatchMode(app, watching, interrupt);
    }
    ConvertRequest request;
    request.destination = parser.value(destination);
    request.preset = parser.value(preset);
    request.output = parser.value(output);
    request.overwrite = parser.isSet(overwrite);
    request.printCommand = parser.isSet(printCommand);
    request.jobs = jobCount;
    // Relative names stay as typed; convert() makes them absolute where it hands them to the
    // probes and the journal.
    request.files = parser.positionalArguments();
    return convert(app, request, interrupt);
}
