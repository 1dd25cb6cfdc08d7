/*
 * Lists journaled batches, resumes one, and starts the journal of a new one. runResumeMode checks
 * the command line, initialises the application and goes to listBatches or resumeBatch.
 * resumeBatch walks the journal's files in order: those that ended are carried over, the others
 * are converted one at a time through a shared session, and each new end is written to the journal
 * before the next file starts. The outcomes, old and new, add up to one summary for the whole
 * batch.
 */
#include "cli/ResumeMode.h"

#include "app/AppContext.h"
#include "app/Configuration.h"
#include "base/VisibleText.h"
#include "cli/InterruptWatcher.h"
#include "cli/TerminalLines.h"
#include "cli/TerminalProgress.h"
#include "engine/BatchSession.h"
#include "plan/BatchJournal.h"
#include "plan/JournaledBatch.h"
#include "plan/PlannedConversion.h"
#include "probe/VideoProbe.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TerminalLines::err;
using TerminalLines::out;

enum ExitStatus { kAllDone = 0, kSomeFailed = 1, kBadUsage = 2 };

// Finished wins over the lock: a finished record is never shown as running, even while it is
// locked.
const char* stateWord(const BatchJournal::Record& record) {
    if (record.finished)
        return "finished";
    return record.locked ? "running" : "interrupted";
}

int listBatches() {
    for (const BatchJournal::Record& record : BatchJournal::list())
        out(QStringList{
            record.id, QLatin1String(stateWord(record)), QString::number(record.files.size()),
            QString::number(record.notConverted()), record.begun.toUTC().toString(Qt::ISODate)}
                .join(u'\t'));
    return kAllDone;
}

// States without an outcome of their own, such as a file that was started but never ended, fall to
// Skipped. resumeBatch uses this as the starting kind and replaces it when the file is converted.
FileOutcome::Kind kindOf(BatchJournal::State state) {
    switch (state) {
    case BatchJournal::State::Done:
        return FileOutcome::Kind::Done;
    case BatchJournal::State::Failed:
        return FileOutcome::Kind::Failed;
    case BatchJournal::State::Aborted:
        return FileOutcome::Kind::Aborted;
    default:
        return FileOutcome::Kind::Skipped;
    }
}

// A plain file of this user's at path (not a link): an output the batch put there stays done.
bool outputThere(const QString& path) {
    // lstat looks at a link itself, so a link fails S_ISREG even when it leads to a regular file.
    // The encoded name is a temporary that lasts until the end of the whole expression, long
    // enough for the call.
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// Compares size and modification time in milliseconds with what the journal noted; the contents
// are not read, so a change that keeps both goes unseen.
bool inputUnchanged(const BatchJournal::File& file) {
    const QFileInfo input(file.line.input);
    return input.isFile() && input.size() == file.size &&
           input.lastModified().toMSecsSinceEpoch() == file.modified;
}

// An empty id means the choice is made here. Returns 0 when there is nothing to resume or all is
// done, 1 when some files are not, 2 when the journal cannot be opened, and 128 + signal when
// interrupted.
int resumeBatch(AppContext& app, QString id, InterruptWatcher& interrupt) {
    if (id.isEmpty()) {
        const QList<BatchJournal::Record> records = BatchJournal::list();
        // Searched from the back, so the last interrupted record in the list's order is taken;
        // this counts on list() putting the newest last.
        for (auto it = records.rbegin(); it != records.rend() && id.isEmpty(); ++it)
            if (it->interrupted())
                id = it->id;
        if (id.isEmpty()) {
            err(QCoreApplication::translate("quorvane-cli", "No interrupted batch to resume."));
            return kAllDone;
        }
    }
    Result<std::unique_ptr<BatchJournal>> opened = BatchJournal::resume(id);
    if (!opened) {
        err(QCoreApplication::translate("quorvane-cli", "Can't resume: %1.")
                .arg(VisibleText::shown(opened.reason())));
        return kBadUsage;
    }
    BatchJournal& journal = **opened;
    // A copy: the loop goes by the states as they were on opening, whatever it writes to the
    // journal meanwhile.
    const BatchJournal::Record record = journal.record();

    BatchResult total;
    total.started = true;
    BatchSession session;
    TerminalProgress view(::isatty(STDERR_FILENO) == 1);
    view.leaveOutSummary(); // told once, for the whole batch
    view.follow(session);
    for (qsizetype i = 0; i < record.files.size(); ++i) {
        const BatchJournal::File& file = record.files.at(i);
        FileOutcome outcome;
        outcome.video = std::make_shared<VideoInfo>();
        outcome.video->filePath = file.line.input;
        outcome.kind = kindOf(file.state);
        // The name the file really got, if one was noted, otherwise the planned one.
        outcome.outputPath = file.output.isEmpty() ? file.line.output : file.output;
        outcome.reason = file.reason;
        // What ended stays as it ended; a done file only while its output is still there.
        const bool finished =
            file.state == BatchJournal::State::Failed ||
            (file.state == BatchJournal::State::Done && outputThere(outcome.outputPath));
        // An interruption does not break the loop: the remaining files still pass here, so the
        // summary counts each file. Those not finished count as skipped, without a journal entry.
        if (finished || interrupt.interrupted()) {
            if (!finished)
                outcome.kind = FileOutcome::Kind::Skipped;
            total.files.append(outcome);
            continue;
        }
        if (!inputUnchanged(file)) {
            err(QCoreApplication::translate(
                    "quorvane-cli", "%1 changed or went away since the batch began: skipped.")
                    .arg(VisibleText::shown(file.line.input)));
            outcome.kind = FileOutcome::Kind::Skipped;
            journal.ended(i, BatchJournal::State::Skipped, {});
            total.files.append(outcome);
            continue;
        }
        PlanLine line = file.line;
        line.output = outcome.outputPath; // the name it was given, never another
        // Noted before the run and matched by ended() after it, so a process killed in between
        // leaves the file started but not ended.
        journal.started(i);
        PlannedConversion planned(
            line, session,
            BatchRequest::fromSettings(app.settings, app.probeSettings(), app.product.name));
        planned.setPlanWritten(record.begun);
        interrupt.setHandler([&planned] { planned.abort(); });
        outcome = planned.run();
        // The handler holds a reference to planned, which dies with this pass of the loop, so it
        // must be cleared before then.
        interrupt.setHandler({});
        if (planned.alreadyConverted())
            err(QCoreApplication::translate("quorvane-cli",
                                            "Already converted: %1 is there and whole.")
                    .arg(VisibleText::shown(outcome.outputPath)));
        journal.ended(i, journalStateOf(outcome.kind), outcome.outputPath, outcome.reason);
        total.files.append(outcome);
    }
    // Ended here, by its end or the user's abort: no longer to be resumed.
    journal.finish();
    err(batchSummary(total));
    // Tested before the result, so an interrupted run reports its signal even if the files are all
    // done: SIGINT, 2, gives 130.
    if (interrupt.interrupted())
        return 128 + interrupt.signal();
    return total.allDone() ? kAllDone : kSomeFailed;
}

} // namespace

ResumeOptions::ResumeOptions()
    : resume(QStringLiteral("resume"),
             QCoreApplication::translate(
                 "quorvane-cli",
                 "Convert what an interrupted batch (killed, crashed, the power lost) did not: the "
                 "most recent one, or the one whose id is given after it (see --list-batches).")),
      listBatches(QStringLiteral("list-batches"),
                  QCoreApplication::translate(
                      "quorvane-cli",
                      "List the batches kept for resuming, one line each: id, state (interrupted, "
                      "running or finished), files, files not converted and when it began, "
                      "separated by tabs.")) {}

bool ResumeOptions::anySet(const QCommandLineParser& parser) const {
    return parser.isSet(resume) || parser.isSet(listBatches);
}

int runResumeMode(AppContext& app, const QCommandLineParser& parser, const ResumeOptions& options) {
    const QStringList ids = parser.positionalArguments();
    // What is left after removing the two modes' own names is an option that does not belong here.
    // removeAll also drops repeats of the same option.
    QStringList others = parser.optionNames();
    others.removeAll(options.resume.names().constFirst());
    others.removeAll(options.listBatches.names().constFirst());
    // Equal flags mean both modes or neither, and both cases are refused. One id may follow
    // --resume; --list-batches takes none, so a single argument there is already too many.
    if ((parser.isSet(options.resume) == parser.isSet(options.listBatches)) || !others.isEmpty() ||
        ids.size() > (parser.isSet(options.resume) ? 1 : 0)) {
        err(QCoreApplication::translate("quorvane-cli",
                                        "Give --resume [ID] or --list-batches, and nothing else."));
        return kBadUsage;
    }
    if (parser.isSet(options.listBatches)) {
        // Looking changes nothing but the finished batches' clearing.
        if (!Configuration::initApplication(app, QCoreApplication::applicationDirPath(),
                                            Configuration::StartUp::LookOnly))
            return kBadUsage;
        return listBatches();
    }
    // The id's form is checked before the application is initialised, so a malformed one is
    // refused without that work.
    if (!ids.isEmpty() && !isBatchId(ids.constFirst())) {
        err(QCoreApplication::translate("quorvane-cli", "Can't resume: %1.")
                .arg(QCoreApplication::translate("BatchJournal", "there is no batch %1")
                         .arg(VisibleText::shown(ids.constFirst()))));
        return kBadUsage;
    }
    if (!Configuration::initApplication(app, QCoreApplication::applicationDirPath(),
                                        Configuration::StartUp::Headless))
        return kBadUsage;
    Probe::startProbeWorker(app.probeSettings());
    InterruptWatcher interrupt;
    // value(0) gives an empty string when no id was typed, which makes resumeBatch choose the
    // batch.
    return resumeBatch(app, ids.value(0), interrupt);
}

// A null result has two causes: a failure, which carries a reason and is told, or an empty reason,
// which passes silently. Callers must accept null in both.
JournaledBatch* journalBatch(BatchSession& session, const BatchRequest& request,
                             const QStringList& inputs) {
    const Result<JournaledBatch*> journal = JournaledBatch::follow(session, request, inputs);
    if (journal)
        return *journal;
    if (!journal.reason().isEmpty())
        err(QCoreApplication::translate("quorvane-cli",
                                        "The batch cannot be kept for resuming: %1.")
                .arg(VisibleText::shown(journal.reason())));
    return nullptr;
}
