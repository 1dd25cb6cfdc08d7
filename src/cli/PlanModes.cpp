/*
 * Declares the command line options of the plan modes and turns a parsed command line into one
 * call of the code that does the work. Control runs from cheap checks to costly steps: foreign
 * options and clashing modes are refused first, then the application is initialised as far as the
 * mode needs, then the interrupt watcher and the probe worker are started, and the mode's function
 * gives the exit status. Status and single-job modes return early; what is left at the end writes
 * a plan or runs one on hosts.
 */
#include "cli/PlanModes.h"

#include "app/AppContext.h"
#include "app/Configuration.h"
#include "base/VisibleText.h"
#include "cli/BatchChoice.h"
#include "cli/HostsRun.h"
#include "cli/InterruptWatcher.h"
#include "cli/PlanStatus.h"
#include "cli/PlanWriting.h"
#include "cli/RunJob.h"
#include "probe/VideoProbe.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Also the status when initialisation fails or no batch can be chosen, not just for a wrong
// command line.
constexpr int kBadUsage = 2;

int usage(const QString& why) {
    std::fputs((why + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
    return kBadUsage;
}

} // namespace

// An option with a value name as its last argument takes a value; transfer has none and is a plain
// switch.
PlanOptions::PlanOptions()
    : plan(
          QStringLiteral("plan"),
          QCoreApplication::translate(
              "quorvane-cli",
              "Write the batch's plan to file (one line per file: input, output name decided now, "
              "the preset's values) and convert nothing; with --hosts, the plan to run or resume."),
          QCoreApplication::translate("quorvane-cli", "file")),
      runJob(QStringLiteral("run-job"),
             QCoreApplication::translate(
                 "quorvane-cli", "Convert the file of one plan line into exactly its output name."),
             QCoreApplication::translate("quorvane-cli", "line")),
      runJobFrom(QStringLiteral("run-job-from"),
                 QCoreApplication::translate(
                     "quorvane-cli",
                     "Convert the Nth file of the plan (N, from 1, follows the plan's name)."),
                 QCoreApplication::translate("quorvane-cli", "plan")),
      hosts(
          QStringLiteral("hosts"),
          QCoreApplication::translate(
              "quorvane-cli",
              "Convert the plan's files on the hosts of file (in GNU Parallel's sshloginfile form: "
              "one ssh login a line, \":\" for this computer)."),
          QCoreApplication::translate("quorvane-cli", "file")),
      transfer(QStringLiteral("transfer"),
               QCoreApplication::translate(
                   "quorvane-cli",
                   "With --hosts: copy each input to its host and the output back, even where the "
                   "hosts share the folders.")),
      planStatus(QStringLiteral("plan-status"),
                 QCoreApplication::translate(
                     "quorvane-cli",
                     "Tell which files of the plan are converted (their output there and whole): "
                     "the plan's id, its number of files, the number converted and the files "
                     "still to do as a Slurm array's indexes, as tab-separated records."),
                 QCoreApplication::translate("quorvane-cli", "plan")),
      planId(QStringLiteral("plan-id"),
             QCoreApplication::translate(
                 "quorvane-cli",
                 "With --run-job-from: convert only when the plan is still the one of this id "
                 "(as --plan and --plan-status tell it), so that a plan replaced or edited while "
                 "its array runs is refused."),
             QCoreApplication::translate("quorvane-cli", "id")) {}

// Goes by all(), as runPlanMode does for the allowed names, so an option has to be listed there to
// count in either place.
bool PlanOptions::anySet(const QCommandLineParser& parser) const {
    for (const QCommandLineOption& option : all())
        if (parser.isSet(option))
            return true;
    return false;
}

int runPlanMode(AppContext& app, const QCommandLineParser& parser, const PlanOptions& options,
                const BatchOptionRefs& batch) {
    // The local batch's other options (--jobs, --print-command, ...) mean nothing here.
    QStringList allowed = {batch.destination.names().constFirst(),
                           batch.preset.names().constFirst(), batch.output.names().constFirst(),
                           batch.overwrite.names().constFirst()};
    for (const QCommandLineOption& option : options.all())
        allowed += option.names();
    // The first name that is not in the list ends the run, before anything is initialised.
    for (const QString& name : parser.optionNames())
        if (!allowed.contains(name))
            return usage(QCoreApplication::translate(
                             "quorvane-cli",
                             "--%1 does not go with --plan, --run-job, --run-job-from, --hosts "
                             "or --plan-status.")
                             .arg(VisibleText::shown(name)));
    const QStringList files = parser.positionalArguments();
    const bool batchGiven = parser.isSet(batch.destination) || parser.isSet(batch.preset) ||
                            parser.isSet(batch.output) || parser.isSet(batch.overwrite);
    // --hosts and --plan count as one mode because they go together: both give 1, while --plan
    // with --run-job gives 2, and --transfer alone gives 0. Everything but 1 is refused, so the
    // code below can take it that exactly one mode is set.
    const int modes = int(parser.isSet(options.runJob)) + int(parser.isSet(options.runJobFrom)) +
                      int(parser.isSet(options.hosts) || parser.isSet(options.plan)) +
                      int(parser.isSet(options.planStatus));
    // --transfer and --plan-id only qualify another option, so each is refused without the one it
    // belongs to.
    if (modes != 1 || (parser.isSet(options.transfer) && !parser.isSet(options.hosts)) ||
        (parser.isSet(options.planId) && !parser.isSet(options.runJobFrom)))
        return usage(QCoreApplication::translate(
            "quorvane-cli",
            "Give one of --plan FILE, --run-job LINE, [--plan-id ID] --run-job-from PLAN N, "
            "--hosts FILE --plan FILE (with --transfer to copy the files) or --plan-status "
            "PLAN."));
    // The parser gives an empty value for an option that is not set, so further on an empty id
    // could not be told from no id. It is refused here, while isSet still shows the difference.
    if (parser.isSet(options.planId) && parser.value(options.planId).trimmed().isEmpty())
        return usage(QCoreApplication::translate(
            "quorvane-cli", "--plan-id takes the id that --plan or --plan-status told."));

    if (parser.isSet(options.planStatus)) {
        if (batchGiven || !files.isEmpty())
            return usage(QCoreApplication::translate(
                "quorvane-cli", "--plan-status takes a plan and nothing else."));
        // Looking converts nothing: no folder is made, no settings written.
        if (!Configuration::initApplication(app, QCoreApplication::applicationDirPath(),
                                            Configuration::StartUp::LookOnly))
            return kBadUsage;
        // Lives until the status is printed; its destructor then gives the signals their default
        // handling back.
        InterruptWatcher interrupt;
        Probe::startProbeWorker(app.probeSettings());
        return printPlanStatus(app, parser.value(options.planStatus), interrupt);
    }

    // False for --plan alone, which only writes a plan. --run-job, --run-job-from and --hosts
    // convert files, --hosts also when it comes with --plan, and so need the fuller start-up.
    const bool running = !parser.isSet(options.plan) || parser.isSet(options.hosts);
    if (!Configuration::initApplication(app, QCoreApplication::applicationDirPath(),
                                        // Nobody uses a window on a host of a plan.
                                        running ? Configuration::StartUp::Headless
                                                : Configuration::StartUp::LookOnly))
        return kBadUsage;
    // Made once for all the remaining modes and handed down by reference, so it has to stay in
    // scope until the mode's function returns.
    InterruptWatcher interrupt;

    if (parser.isSet(options.runJob) || parser.isSet(options.runJobFrom)) {
        if (batchGiven)
            return usage(QCoreApplication::translate(
                "quorvane-cli", "A plan line holds its own destination, preset, output and "
                                "overwrite choice: give none of those options with it."));
        Probe::startProbeWorker(app.probeSettings());
        // One of the two job options is set here, and the mode count has ruled out both, so what
        // follows this block is --run-job-from.
        if (parser.isSet(options.runJob)) {
            if (!files.isEmpty())
                return usage(QCoreApplication::translate(
                    "quorvane-cli", "--run-job takes one plan line and no files."));
            return runPlanLine(app, parser.value(options.runJob), interrupt);
        }
        // Only the count is checked here: the plan is the option's value and N is the single
        // positional argument, handed on as the text that was typed.
        if (files.size() != 1)
            return usage(QCoreApplication::translate(
                "quorvane-cli", "--run-job-from takes a plan and the number of one of its files."));
        return runPlanFileLine(app, parser.value(options.runJobFrom), files.constFirst(),
                               parser.value(options.planId), interrupt);
    }

    // The other modes have returned, so --plan, --hosts or both are set. The path is empty when
    // --hosts came alone or --plan was given an empty value.
    const QString planPath = parser.value(options.plan);
    if (planPath.isEmpty())
        return usage(QCoreApplication::translate(
            "quorvane-cli",
            "--hosts needs --plan FILE: the plan it runs, and resumes when run again."));
    std::optional<BatchChoice> choice;
    // --plan alone always needs a full choice. With --hosts, a single batch option is enough to
    // ask for a new plan, and then all the required ones must be there: --hosts with --overwrite
    // only is refused. With no batch option, choice stays empty and the existing plan is run
    // again.
    if (batchGiven || !parser.isSet(options.hosts)) {
        if (!parser.isSet(batch.destination) || !parser.isSet(batch.preset) ||
            !parser.isSet(batch.output) || files.isEmpty())
            return usage(QCoreApplication::translate(
                "quorvane-cli",
                "A plan needs --destination NAME --preset NAME --output DIR and the "
                "files."));
        choice = chooseBatch(app, parser.value(batch.destination), parser.value(batch.preset),
                             parser.value(batch.output), files);
        if (!choice)
            return kBadUsage;
    } else if (!files.isEmpty()) {
        // Reached with --hosts and no batch options: the existing plan already names its files, so
        // files given here would have no use.
        return usage(QCoreApplication::translate(
            "quorvane-cli", "Files go with --destination, --preset and --output."));
    }
    Probe::startProbeWorker(app.probeSettings());
    // Without --hosts the branch above has either filled choice or returned, so it holds a value
    // when it is dereferenced here.
    if (!parser.isSet(options.hosts))
        return writeBatchPlan(app, planPath, files, *choice, parser.isSet(batch.overwrite),
                              interrupt);

    HostsRequest request;
    request.hostFile = parser.value(options.hosts);
    request.planPath = planPath;
    request.choice = choice;
    request.overwrite = parser.isSet(batch.overwrite);
    request.files = files;
    request.transfer = parser.isSet(options.transfer);
    // Borrowed, not owned: the caller's context has to last until runOnHosts returns.
    request.app = &app;
    return runOnHosts(request, interrupt);
}
