#include "engine/BatchQueue.h"

#include "base/VisibleText.h"
#include "engine/Conversion.h"
#include "engine/ConversionJob.h"
#include "engine/EncoderCommand.h"
#include "engine/EncoderReport.h"
#include "engine/FailureReason.h"
#include "engine/OutputNamer.h"
#include "engine/ProgressText.h"
#include "engine/StagedOutput.h"
#include "engine/WholeLines.h"
#include "platform/OwnFileRecord.h"
#include "probe/ProbeQueue.h"
#include "probe/ProbeText.h"
#include "settings/SettingsChoices.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// Long enough to be read before the encoders' status lines take the detail line back.
constexpr int kRefusalShownMs = 6000;

// Duration of a record in whole seconds; a record without a readable duration counts 0.
qint64 secondsOf(const VideoInfo& video) {
    return video.durationSeconds().value_or(0);
}

// A job that goes before it has finished says nothing more; its encoder's group ends with it.
void dropJob(std::unique_ptr<ConversionJob>& job, QObject* receiver) {
    if (!job)
        return;
    job->disconnect(receiver);
    job.release()->deleteLater();
}

QString noPresetText(const QString& presetName) {
    return presetName.isEmpty()
               ? QCoreApplication::translate("Conversion", "No preset is selected.")
               : QCoreApplication::translate("Conversion", "There is no preset named \"%1\".")
                     .arg(VisibleText::shown(presetName));
}

QString levelName(PriorityLevel level) {
    return SettingsChoices::priorityNames().value(static_cast<int>(level));
}

} // namespace

// One file of the batch from its encoder's start to its end.
struct BatchQueue::FileRun {
    qsizetype index = 0;
    VideoInfoPtr video;
    Stage stage = Stage::Ahead;
    bool shown = false;
    QString outputPath;
    std::unique_ptr<StagedOutput> staged;
    EncoderCommand command;
    std::unique_ptr<ConversionJob> job;
    EncoderReport report;
    double secondsDone = 0.0; // of this file's media
    bool skipped = false;     // the user skipped it while it ran
    std::optional<QString> convertError; // told at once as well, when the file ends
    QString reason;
    WholeLines logLines; // the encoder's output becomes records of whole lines
};

BatchQueue::BatchQueue(QObject* parent) : QObject(parent) {
    qRegisterMetaType<BatchProgress>();
    connect(&m_checks, &WrittenFileCheck::checked, this, &BatchQueue::checked);
}

BatchQueue::~BatchQueue() {
    m_checks.stop();
    for (const QMetaObject::Connection& connection : m_arrivalConnections)
        QObject::disconnect(connection);
    if (m_appending)
        m_appending->disconnect(this);
    m_appending.reset();
    // Each job ends its encoder's group, each staged file goes.
    for (auto& [index, run] : m_runs)
        if (run->job)
            run->job->disconnect(this);
    m_runs.clear();
}

bool BatchQueue::start(BatchRequest request, ProbeQueue* arriving) {
    if (m_ran || request.files.isEmpty())
        return false;
    m_ran = true;
    m_request = std::move(request);
    m_jobs = m_request.jobsFor(QThread::idealThreadCount());
    m_priority = m_request.priority;
    m_whenDone = m_request.whenDone;
    m_result.started = true;
    m_result.rejected = m_request.rejectedBefore;
    m_running = true;
    m_checks.restart({m_request.encoderPath, m_request.tempFolder, m_request.workingFolder,
                      m_request.probeTimeLimit, m_request.probes});
    m_arriving = arriving && !arriving->isFinished() ? arriving : nullptr;
    prepareOutputs();
    m_keepAwake.acquire(m_request.productName,
                        QCoreApplication::translate("Conversion", "Converting videos"));

    m_progress.start();
    for (const VideoInfoPtr& video : std::as_const(m_request.files))
        join(video);
    if (m_arriving) {
        m_arrivalConnections.append(
            connect(m_arriving, &ProbeQueue::probed, this,
                    [this](qsizetype, const VideoInfoPtr& video) { arrived(video); }));
        m_arrivalConnections.append(connect(m_arriving, &ProbeQueue::finished, this, [this] {
            countFiles();
            schedulePump();
        }));
    }
    countFiles();
    // The first file starts from the event loop: a window showing the batch is painted first, and
    // an abort asked for meanwhile converts nothing.
    schedulePump();
    return true;
}

void BatchQueue::prepareOutputs() {
    QStringList& inputPaths = m_inputPaths;
    for (const VideoInfoPtr& video : std::as_const(m_request.files))
        inputPaths.append(video->filePath);
    if (m_arriving)
        inputPaths += m_arriving->paths(); // nothing may be written over one of them either
    m_inputs = BatchInputs(inputPaths);
    m_log.start(m_request.outputFolder, m_inputs);
    if (!m_request.exactOutput.isEmpty()) {
        m_namer = std::make_unique<ExactName>(m_request.exactOutput, m_request.outputFolder,
                                              m_request.overwrite, m_inputs);
        // What a killed run of this user left behind (a host lost mid-file) goes first.
        removeOwnLeftovers([this](const FileIdentity& file) { return m_inputs.contains(file); });
        return;
    }
    makeNamer();
    const Conversion::BatchStart begun =
        Conversion::startBatch(m_request.outputFolder, m_inputs, m_request.clearLog);
    if (!begun.clearFailure.isEmpty())
        Q_EMIT convertError(Conversion::convertErrorText(begun.clearFailure));
    if (!begun.notice.isEmpty())
        Q_EMIT noticed(begun.notice);
}

void BatchQueue::makeNamer() {
    if (m_request.preset && m_request.exactOutput.isEmpty())
        m_namer = std::make_unique<AutomaticNames>(m_request.outputFolder, *m_request.preset,
                                                   m_request.overwrite, m_inputs);
}

void BatchQueue::join(const VideoInfoPtr& video) {
    const qsizetype index = m_videos.size();
    m_videos.append(video);
    FileOutcome skipped;
    skipped.video = video;
    m_result.files.append(skipped);
    Q_EMIT fileJoined(index, video);
    Q_EMIT totalChanged(m_progress.fileJoined(secondsOf(*video)));
}

void BatchQueue::arrived(const VideoInfoPtr& video) {
    if (!m_running || m_aborted)
        return;
    if (video->isValid) {
        join(video);
    } else {
        ++m_result.rejected;
        m_rejections.append(video);
    }
    countFiles();
    schedulePump();
}

void BatchQueue::countFiles() {
    const bool arriving = m_arriving && !m_arriving->isFinished() && !m_aborted;
    qsizetype coming = arriving ? m_arriving->total() - m_arriving->handed() : 0;
    const bool appending = (m_appending || !m_toAppend.isEmpty()) && !m_aborted;
    if (appending)
        coming +=
            (m_appending ? m_appending->total() - m_appending->handed() : 0) + m_toAppend.size();
    m_progress.setFileCount(m_videos.size() + coming, !arriving && !appending);
}

bool BatchQueue::appendFiles(const QStringList& paths) {
    if (!m_running || m_ending || m_aborted || !m_request.exactOutput.isEmpty())
        return false;
    if (paths.isEmpty())
        return true;
    // Nothing the batch writes may land on one of them, from now on.
    m_inputPaths += paths;
    m_inputs = BatchInputs(m_inputPaths);
    makeNamer();
    m_toAppend += paths;
    if (!m_appending)
        probeAppended();
    countFiles();
    return true;
}

void BatchQueue::probeAppended() {
    if (m_appending) {
        m_appending->disconnect(this);
        // Its own signal got us here: it goes once that has returned.
        m_appending.release()->deleteLater();
    }
    if (m_toAppend.isEmpty() || m_aborted || !m_running) {
        m_toAppend.clear();
        countFiles();
        schedulePump();
        return;
    }
    m_appending = std::make_unique<ProbeQueue>(
        ProbeSettings{m_request.encoderPath, m_request.tempFolder, m_request.workingFolder,
                      m_request.probeTimeLimit, m_request.probes});
    connect(m_appending.get(), &ProbeQueue::probed, this,
            [this](qsizetype, const VideoInfoPtr& video) { arrived(video); });
    connect(m_appending.get(), &ProbeQueue::finished, this, [this] { probeAppended(); });
    m_appending->start(std::exchange(m_toAppend, {}));
}

bool BatchQueue::isWaiting(qsizetype index) const {
    return m_running && !m_ending && !m_aborted && index >= m_nextToShow && index < m_videos.size();
}

void BatchQueue::dropAhead() {
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        if (it->second->shown) {
            ++it;
            continue;
        }
        dropJob(it->second->job, this);
        m_log.fileDropped(it->first);
        it = m_runs.erase(it); // its staged file goes with it
    }
}

bool BatchQueue::removeWaiting(qsizetype index) {
    if (!isWaiting(index))
        return false;
    dropAhead();
    const VideoInfoPtr video = m_videos.takeAt(index);
    m_result.files.removeAt(index);
    Q_EMIT fileRemoved(index);
    Q_EMIT totalChanged(m_progress.fileLeft(secondsOf(*video)));
    countFiles();
    schedulePump();
    return true;
}

bool BatchQueue::moveWaiting(qsizetype from, qsizetype to) {
    if (!isWaiting(from) || !isWaiting(to))
        return false;
    if (from == to)
        return true;
    dropAhead();
    m_videos.move(from, to);
    m_result.files.move(from, to);
    Q_EMIT fileMoved(from, to);
    schedulePump();
    return true;
}

bool BatchQueue::skipRunning(qsizetype index) {
    const auto found = m_runs.find(index);
    if (!m_running || m_ending || m_aborted || found == m_runs.end() || !found->second->shown)
        return false;
    FileRun& run = *found->second;
    if (run.skipped)
        return true;
    run.skipped = true;
    if (run.stage == Stage::Encoding && !run.job)
        return true; // its line is appearing: showFile() ends it
    if (run.job && !run.job->hasFinished()) {
        // Stopped encoders end too; jobFinished() ends the file.
        run.job->setPaused(false);
        run.job->abort();
        return true;
    }
    endFile(index, false); // its check's answer finds no file
    return true;
}

void BatchQueue::setPaused(bool paused) {
    if (!m_running || m_ending || m_paused == paused || (paused && m_aborted))
        return;
    m_paused = paused;
    for (auto& [index, run] : m_runs)
        if (run->job)
            run->job->setPaused(paused);
    m_progress.setPaused(paused);
    if (paused)
        m_keepAwake.release();
    else
        m_keepAwake.acquire(m_request.productName,
                            QCoreApplication::translate("Conversion", "Converting videos"));
    Q_EMIT pausedChanged(paused);
    if (!paused)
        schedulePump();
}

void BatchQueue::schedulePump() {
    if (m_pumpQueued || !m_running)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pumpQueued = false;
            pump();
        },
        Qt::QueuedConnection);
}

void BatchQueue::pump() {
    // Paused, nothing starts; an abort goes on first.
    if (!m_running || m_ending || m_paused)
        return;
    qsizetype shownInFlight = 0;
    for (const auto& [index, run] : m_runs)
        if (run->shown)
            ++shownInFlight;
    if (m_aborted) {
        if (shownInFlight == 0)
            finish();
        return;
    }
    while (shownInFlight < m_jobs && m_nextToShow < m_videos.size()) {
        const qsizetype index = m_nextToShow++;
        ++shownInFlight;
        showFile(index);
        if (!m_running || m_ending || m_aborted || m_paused) {
            schedulePump();
            return;
        }
    }
    qsizetype encoding = 0;
    for (const auto& [index, run] : m_runs)
        if (run->stage != Stage::Checking)
            ++encoding;
    // The next file's encoder starts up while an output is checked.
    if (encoding < m_jobs && m_nextToShow < m_videos.size() && !m_runs.count(m_nextToShow))
        startAhead(m_nextToShow);
    if (shownInFlight == 0 && m_nextToShow >= m_videos.size()) {
        tellRejections();
        countFiles();
        if (m_progress.totalComplete())
            finish();
    }
}

QSet<QString> BatchQueue::namesGiven(const FileRun& run, bool withOthers) const {
    QSet<QString> given = m_outputNames;
    // Files converting at the same time hold the names they were given.
    if (withOthers)
        for (const auto& [index, other] : m_runs)
            if (other.get() != &run && other->shown && !other->outputPath.isEmpty())
                given.insert(other->outputPath);
    return given;
}

std::unique_ptr<BatchQueue::FileRun> BatchQueue::makeRun(qsizetype index) {
    auto run = std::make_unique<FileRun>();
    run->index = index;
    run->video = m_videos.at(index);
    return run;
}

Outcome BatchQueue::startJob(FileRun& run) {
    ConversionJob::Setup setup;
    setup.program = m_request.encoderPath;
    setup.arguments = run.command.arguments;
    setup.argumentText = run.command.text;
    setup.workingFolder = m_request.workingFolder;
    setup.transcriptFolder = m_request.tempFolder;
    setup.priority = m_priority;
    setup.noProgress = m_request.noProgress;
    // The encoder quotes its files: the log keeps one record per line whatever their names.
    // Its messages turn most control characters into "?" but keep line breaks and tabs.
    setup.namesShown = {run.video->filePath, run.staged->path(),
                        asEncoderPrintsIt(run.video->filePath),
                        asEncoderPrintsIt(run.staged->path())};
    // The user knows the output by its name, not by the staged one; the encoder's lines quote
    // it as the log shows it: as given or as the encoder spells it.
    const QString stagedPath = run.staged->path();
    run.report.speakOf({stagedPath, VisibleText::shown(stagedPath),
                        VisibleText::shown(asEncoderPrintsIt(stagedPath))},
                       run.outputPath);
    auto job = std::make_unique<ConversionJob>(setup);
    // Paused by a front end while this file's line appeared: the encoder starts stopped.
    job->setPaused(m_paused);
    if (Outcome started = job->start(); !started)
        return started;
    FileRun* const target = &run;
    connect(job.get(), &ConversionJob::output, this,
            [this, target](const QByteArray& chunk) { output(*target, chunk); });
    connect(job.get(), &ConversionJob::stepped, this,
            [this, target](const EncoderStep& step) { stepped(*target, step); });
    connect(job.get(), &ConversionJob::finished, this,
            [this, target](const JobEnd& end) { jobFinished(*target, end); });
    connect(job.get(), &ConversionJob::priorityApplied, this, &BatchQueue::priorityApplied);
    run.job = std::move(job);
    return {};
}

void BatchQueue::startAhead(qsizetype index) {
    if (!m_request.preset || !m_namer || !m_namer->namesAhead())
        return;
    auto run = makeRun(index);
    // Whatever fails here is left for the file's turn, which tries again and reports it.
    run->outputPath = m_namer->nameFor(*run->video, namesGiven(*run, false));
    // A name a file before it holds: its own turn names it once that one has ended.
    for (const auto& [other, earlier] : m_runs)
        if (earlier->outputPath == run->outputPath)
            return;
    run->staged = std::make_unique<StagedOutput>(run->outputPath);
    if (run->staged->path().isEmpty())
        return;
    run->command = buildEncoderCommand(run->video->filePath, run->staged->path(), *m_request.preset,
                                       m_request.destination);
    if (!startJob(*run))
        return;
    run->stage = Stage::Ahead;
    m_runs.emplace(index, std::move(run));
}

void BatchQueue::showFile(qsizetype index) {
    auto found = m_runs.find(index);
    if (found == m_runs.end())
        found = m_runs.emplace(index, makeRun(index)).first;
    FileRun& run = *found->second;
    run.shown = true;
    m_log.fileShown(index);
    m_progress.fileStarted(static_cast<int>(index) + 1, mediaDone());
    run.stage = Stage::Encoding;
    Q_EMIT fileStarted(index, run.video);
    tellProgress(run, false);
    if (m_aborted || run.skipped) { // asked for while the file's line appeared
        endFile(index, false);
        return;
    }
    if (!beginEncoding(run))
        endFile(index, false);
}

void BatchQueue::keepOrDropAhead(FileRun& run) {
    if (!run.job)
        return;
    // Started at another level than the one chosen since: a user without privileges may not
    // raise a running encoder's priority, but may start one at any level offered.
    if (run.job->startedAt() != m_priority)
        dropJob(run.job, this);
    // Named before the file ahead of it took its place: a name taken since is never reused.
    if (m_outputNames.contains(run.outputPath)) {
        dropJob(run.job, this);
        run.staged.reset();
    }
}

bool BatchQueue::stageOutput(FileRun& run) {
    run.reason = m_namer->problemBefore(*run.video);
    if (!run.reason.isEmpty()) {
        run.outputPath = m_namer->nameFor(*run.video, namesGiven(run, true));
        return false;
    }
    if (run.staged)
        return true;
    run.outputPath = m_namer->nameFor(*run.video, namesGiven(run, true));
    run.staged = std::make_unique<StagedOutput>(run.outputPath);
    if (run.staged->path().isEmpty()) {
        run.reason = FailureReason::cannotWriteFolder(run.staged->error());
        run.staged.reset();
        return false;
    }
    run.command = buildEncoderCommand(run.video->filePath, run.staged->path(), *m_request.preset,
                                      m_request.destination);
    return true;
}

bool BatchQueue::beginEncoding(FileRun& run) {
    try {
        if (!m_request.preset)
            return failBeforeEncoding(run, noPresetText(m_request.presetName));
        keepOrDropAhead(run);
        if (!stageOutput(run))
            return false;
        if (m_request.destination.contains(QStringLiteral("Audio")))
            Q_EMIT statusLine(QCoreApplication::translate("Conversion", "Encoding Audio ..."));
        // One record, one line: a line break in a name must not start a record of its own.
        const QString records[] = {
            VisibleText::shown(run.command.text),
            // The command names the file it writes first; the user knows it by its final name.
            QCoreApplication::translate("Conversion", "The output is written as %1 and becomes %2 "
                                                      "once it is checked.")
                .arg(VisibleText::shown(run.staged->path()), VisibleText::shown(run.outputPath))};
        for (const QString& record : records)
            if (const Outcome logged = m_log.record(run.index, record); !logged)
                return failBeforeEncoding(run, logged.reason());
        if (!run.job) {
            if (const Outcome started = startJob(run); !started)
                return failBeforeEncoding(run, started.reason(),
                                          FailureReason::encoderNotStarted(started.reason()));
        }
        run.job->watch();
        return true;
    } catch (const std::exception& error) {
        // Anything unexpected (out of memory, a library's own exception) fails this file only.
        return failBeforeEncoding(run,
                                  QCoreApplication::translate("Conversion", "Internal error: %1")
                                      .arg(QString::fromLocal8Bit(error.what())));
    }
}

bool BatchQueue::failBeforeEncoding(FileRun& run, const QString& told, const QString& reason) {
    dropJob(run.job, this);
    run.convertError = told;
    run.reason = reason.isEmpty() ? told : reason;
    return false;
}

void BatchQueue::output(FileRun& run, const QByteArray& chunk) {
    run.report.feed(chunk);
    if (const QByteArray lines = run.logLines.feed(chunk); !lines.isEmpty())
        m_log.output(run.index, lines);
}

void BatchQueue::stepped(FileRun& run, const EncoderStep& step) {
    if (step.statusLine && m_statusHeldUntil.hasExpired())
        Q_EMIT statusLine(QString::fromUtf8(*step.statusLine));
    if (!step.time)
        return;
    const std::optional<qint32> duration = run.video->durationSeconds();
    if (!duration)
        return; // no readable duration: no progress to show
    const float elapsed = std::min(*step.time, static_cast<float>(*duration));
    if (!(elapsed > 0.0f))
        return;
    run.secondsDone = elapsed;
    tellProgress(run, true);
}

double BatchQueue::mediaDone() const {
    double done = m_progress.doneSeconds();
    for (const auto& [index, run] : m_runs)
        if (run->shown)
            done += run->secondsDone;
    return done;
}

void BatchQueue::tellProgress(const FileRun& run, bool moved) {
    // No readable duration: the file's bar stays empty.
    const double fileSeconds = static_cast<double>(secondsOf(*run.video));
    BatchProgress progress = m_progress.step(fileSeconds, run.secondsDone, mediaDone(), moved);
    progress.fileIndex = run.index;
    Q_EMIT progressed(progress);
}

void BatchQueue::jobFinished(FileRun& run, const JobEnd& end) {
    run.report.exitedNormally = end.exitedNormally;
    run.report.exitCode = end.exitCode;
    run.report.signal = end.signal;
    run.report.stalledSeconds = end.stalledSeconds;
    run.report.finish();
    if (const QByteArray rest = run.logLines.finish(); !rest.isEmpty())
        m_log.output(run.index, rest);
    m_log.flushFor(run.index); // the file's whole output is in the log before the next step
    const qsizetype index = run.index;
    // The job goes once its signal has returned.
    dropJob(run.job, this);
    if (m_aborted || run.skipped || !run.report.exitedNormally) {
        if (!m_aborted && !run.skipped)
            run.reason = FailureReason::encoderFailed(run.report);
        endFile(index, false);
        return;
    }
    run.stage = Stage::Checking;
    m_checks.check(index, run.staged->path());
    schedulePump();
}

void BatchQueue::checked(qsizetype index, const VideoInfoPtr& written) {
    const auto found = m_runs.find(index);
    if (found == m_runs.end())
        return;
    FileRun& run = *found->second;
    if (m_aborted) {
        endFile(index, false);
        return;
    }
    run.reason = FailureReason::outputRejected(*run.video, *written, run.report);
    endFile(index, run.reason.isEmpty() && moveIntoPlace(run));
}

bool BatchQueue::moveIntoPlace(FileRun& run) {
    run.reason =
        m_namer->moveIntoPlace(*run.video, *run.staged, run.outputPath, namesGiven(run, true));
    if (!run.reason.isEmpty())
        return false;
    m_outputNames.insert(run.outputPath);
    return true;
}

void BatchQueue::endFile(qsizetype index, bool done) {
    const auto found = m_runs.find(index);
    if (found == m_runs.end())
        return;
    FileRun& run = *found->second;
    FileOutcome outcome;
    outcome.video = run.video;
    outcome.outputPath = run.outputPath;
    if (m_aborted) {
        outcome.kind = FileOutcome::Kind::Aborted;
    } else if (run.skipped) {
        outcome.kind = FileOutcome::Kind::Skipped;
    } else if (done) {
        outcome.kind = FileOutcome::Kind::Done;
    } else {
        outcome.kind = FileOutcome::Kind::Failed;
        outcome.reason = run.reason;
    }
    if (outcome.kind == FileOutcome::Kind::Failed && !outcome.reason.isEmpty()) {
        // When it cannot be written the progress list still says it.
        (void)m_log.record(index, Conversion::convertingLine(*run.video) +
                                      Conversion::statusWord(outcome.kind) + u' ' +
                                      VisibleText::shown(outcome.reason));
    }
    const std::optional<QString> convertError = run.convertError;
    dropJob(run.job, this); // aborted before its turn
    m_runs.erase(found);    // a staged file not moved into place goes with it
    m_log.fileEnded(index);
    m_progress.fileEnded(secondsOf(*outcome.video));
    m_result.files[index] = outcome;
    Q_EMIT fileEnded(index, outcome);
    tellRejections();
    // Told without waiting for the user: the front end shows it its own way.
    if (convertError && !m_aborted)
        Q_EMIT this->convertError(Conversion::convertErrorText(*convertError));
    schedulePump();
}

void BatchQueue::tellRejections() {
    for (const VideoInfoPtr& video : std::exchange(m_rejections, {}))
        Q_EMIT fileRejected(video);
}

void BatchQueue::requestAbort() {
    if (!m_running || m_aborted)
        return;
    setPaused(false); // stopped encoders end as running ones do
    m_aborted = true;
    m_checks.stop();
    if (m_arriving)
        m_arriving->stop();
    m_toAppend.clear();
    if (m_appending)
        m_appending->stop();
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        FileRun& run = *it->second;
        if (!run.shown) { // started ahead: its encoder ends, its staged file goes
            dropJob(run.job, this);
            m_log.fileDropped(it->first);
            it = m_runs.erase(it);
            continue;
        }
        if (run.job)
            run.job->abort();
        ++it;
    }
    schedulePump();
}

void BatchQueue::setPriority(PriorityLevel level) {
    m_priority = level;
    for (const auto& [file, run] : m_runs)
        if (run->shown && run->job && run->job->isWatched() && !run->job->hasFinished())
            run->job->setPriority(m_priority);
}

void BatchQueue::priorityApplied(const PriorityOutcome& outcome) {
    // m_priority stays the user's choice: only this encoder keeps the level in force.
    Q_EMIT priorityInForce(outcome.inForce);
    if (outcome.applied()) {
        m_refusalTold.reset();
        return;
    }
    if (m_refusalTold && m_refusalTold->wanted == outcome.wanted &&
        m_refusalTold->inForce == outcome.inForce && m_refusalTold->failure == outcome.failure)
        return;
    m_refusalTold = outcome;
    Q_EMIT statusLine(
        QCoreApplication::translate(
            "BatchRun", "Could not change the process priority to %1: %2. It stays at %3.")
            .arg(levelName(outcome.wanted), outcome.failure, levelName(outcome.inForce)));
    m_statusHeldUntil.setRemainingTime(kRefusalShownMs);
}

void BatchQueue::finish() {
    if (m_ending)
        return;
    m_ending = true;
    for (const QMetaObject::Connection& connection : std::exchange(m_arrivalConnections, {}))
        QObject::disconnect(connection);
    if (m_aborted) {
        m_result.aborted = true;
        if (m_arriving)
            m_arriving->stop();
        Q_EMIT progressed(m_progress.stopped());
    } else {
        Q_EMIT progressed(m_progress.finished());
    }
    m_log.finish();
    m_keepAwake.release();
    m_running = false;
    for (auto& [index, run] : m_runs)
        dropJob(run->job, this);
    m_runs.clear();
    Q_EMIT batchEnded(m_result);
}
