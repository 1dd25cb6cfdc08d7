#include "engine/BatchQueue.h"

#include "base/FileHelpers.h"
#include "base/FileIdentity.h"
#include "base/NumberedError.h"
#include "base/StringHelpers.h"
#include "base/VisibleText.h"
#include "engine/Conversion.h"
#include "engine/ConversionJob.h"
#include "engine/EncoderCommand.h"
#include "engine/EncoderReport.h"
#include "engine/ExactOutputName.h"
#include "engine/FailureReason.h"
#include "engine/ProgressText.h"
#include "engine/StagedOutput.h"
#include "engine/WholeLines.h"
#include "platform/DesktopSeam.h"
#include "platform/OwnFileRecord.h"
#include "probe/ProbeQueue.h"
#include "probe/ProbeText.h"
#include "probe/VideoProbe.h"
#include "settings/SettingsChoices.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Long enough to be read before the encoders' status lines take the detail line back.
constexpr int kRefusalShownMs = 6000;

// Duration of a record in whole seconds; a record without a readable duration counts 0.
qint64 secondsOf(const VideoInfo& video) {
    try {
        return video.durationSeconds();
    } catch (const NumberedError&) {
        return 0;
    }
}

qint32 clampToInt(qint64 value) {
    return static_cast<qint32>(std::clamp<qint64>(value, 0, std::numeric_limits<qint32>::max()));
}

// A job that goes before it has finished says nothing more; its encoder's group ends with it.
void dropJob(std::unique_ptr<ConversionJob>& job, QObject* receiver) {
    if (!job)
        return;
    job->disconnect(receiver);
    job.release()->deleteLater();
}

bool isRunnerError(const NumberedError& error) {
    return error.number() == ErrorNumber::kPipeCreate ||
           error.number() == ErrorNumber::kPipeState ||
           error.number() == ErrorNumber::kProcessStart;
}

// Told without waiting: a box that waited here would run a modal loop inside the batch.
void showConvertError(const NumberedError& error) {
    desktop().showMessageLater(QCoreApplication::translate("Conversion", "Convert video error: %1")
                                   .arg(error.description()),
                               {}, nullptr, {});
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
    std::optional<NumberedError> failure;
    QString reason;
    // Log records kept while an earlier file writes the log: (piece of output?, bytes).
    QList<std::pair<bool, QByteArray>> heldRecords;
    WholeLines logLines; // the encoder's output becomes records of whole lines
};

BatchQueue::BatchQueue(QObject* parent) : QObject(parent) {
    qRegisterMetaType<BatchProgress>();
    // One check at a time: a check takes a millisecond or two of the probe worker, while a
    // second worker for checks ending together would cost tens of milliseconds to start, and
    // the next encoders start meanwhile anyway.
    m_checks.setMaxThreadCount(1);
}

BatchQueue::~BatchQueue() {
    if (m_stopChecks)
        m_stopChecks->store(true);
    m_checks.waitForDone();
    for (const QMetaObject::Connection& connection : m_arrivalConnections)
        QObject::disconnect(connection);
    // Each job ends its encoder's group, each staged file goes.
    for (auto& [index, run] : m_runs)
        if (run->job)
            run->job->disconnect(this);
    m_runs.clear();
}

bool BatchQueue::start(BatchRequest request, ProbeQueue* arriving) {
    if (m_running)
        return false;
    if (request.files.isEmpty()) {
        desktop().showMessage(
            QCoreApplication::translate("Conversion", "Please add video files first."));
        return false;
    }
    m_request = std::move(request);
    m_jobs = m_request.jobsFor(QThread::idealThreadCount());
    m_priority = m_request.priority;
    m_whenDone = m_request.whenDone;
    m_result = BatchResult();
    m_result.started = true;
    m_result.rejected = m_request.rejectedBefore;
    m_running = true;
    m_aborted = false;
    m_ending = false;
    m_stopChecks = std::make_shared<std::atomic_bool>(false);

    QStringList inputPaths;
    for (const VideoInfoPtr& video : std::as_const(m_request.files))
        inputPaths.append(video->filePath);
    m_arriving = arriving && !arriving->isFinished() ? arriving : nullptr;
    if (m_arriving)
        inputPaths += m_arriving->paths(); // nothing may be written over one of them either
    m_inputs = BatchInputs(inputPaths);
    m_log.setInputs(m_inputs);

    if (m_request.exactOutput.isEmpty()) {
        const QString notice =
            Conversion::startBatch(m_request.settings, m_request.outputFolder, m_inputs);
        if (!notice.isEmpty())
            Q_EMIT noticed(notice);
    } else {
        // What a killed run of this user left behind (a host lost mid-file) goes first.
        removeOwnLeftovers([this](const FileIdentity& file) { return m_inputs.contains(file); });
    }
    m_keepAwake.acquire(m_request.productName,
                        QCoreApplication::translate("Conversion", "Converting videos"));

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
    m_wall.start();
    m_clock.start(0);
    // The first file starts from the event loop: a window showing the batch is painted first, and
    // an abort asked for meanwhile converts nothing.
    schedulePump();
    return true;
}

void BatchQueue::join(const VideoInfoPtr& video) {
    m_videos.append(video);
    FileOutcome skipped;
    skipped.video = video;
    m_result.files.append(skipped);
    m_totalSeconds = clampToInt(qint64(m_totalSeconds) + secondsOf(*video));
    Q_EMIT totalChanged(m_totalSeconds);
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
    const bool open = m_arriving && !m_arriving->isFinished() && !m_aborted;
    m_totalComplete = !open;
    const qsizetype coming = open ? m_arriving->total() - m_arriving->handed() : 0;
    m_fileCount = static_cast<int>(qMin<qsizetype>(m_videos.size() + coming, INT_MAX));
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
    if (!m_running || m_ending)
        return;
    qsizetype shownInFlight = 0;
    qsizetype encoding = 0;
    for (const auto& [index, run] : m_runs) {
        if (run->shown)
            ++shownInFlight;
        if (run->stage != Stage::Checking)
            ++encoding;
    }
    if (m_aborted) {
        if (shownInFlight == 0)
            finish();
        return;
    }
    while (shownInFlight < m_jobs && m_nextToShow < m_videos.size()) {
        const qsizetype index = m_nextToShow++;
        ++shownInFlight;
        showFile(index);
        if (!m_running || m_ending || m_aborted) {
            schedulePump();
            return;
        }
    }
    encoding = 0;
    for (const auto& [index, run] : m_runs)
        if (run->stage != Stage::Checking)
            ++encoding;
    // The next file's encoder starts up while an output is checked.
    if (encoding < m_jobs && m_nextToShow < m_videos.size() && !m_runs.count(m_nextToShow))
        startAhead(m_nextToShow);
    if (shownInFlight == 0 && m_nextToShow >= m_videos.size()) {
        tellRejections();
        countFiles();
        if (m_totalComplete)
            finish();
    }
}

QString BatchQueue::outputPathFor(const FileRun& run, bool withOthers) const {
    if (!m_request.exactOutput.isEmpty())
        return m_request.exactOutput;
    QSet<QString> given = m_outputNames;
    // Files converting at the same time hold the names they were given.
    if (withOthers)
        for (const auto& [index, other] : m_runs)
            if (other.get() != &run && other->shown && !other->outputPath.isEmpty())
                given.insert(other->outputPath);
    return Conversion::getOutputPath(run.video->filePath, m_request.outputFolder, *m_request.preset,
                                     m_request.overwrite, m_inputs, given);
}

std::unique_ptr<BatchQueue::FileRun> BatchQueue::makeRun(qsizetype index) {
    auto run = std::make_unique<FileRun>();
    run->index = index;
    run->video = m_videos.at(index);
    return run;
}

bool BatchQueue::startJob(FileRun& run) {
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
    auto job = std::make_unique<ConversionJob>(setup);
    job->start(); // throws when it cannot start
    FileRun* const target = &run;
    connect(job.get(), &ConversionJob::output, this,
            [this, target](const QByteArray& chunk) { output(*target, chunk); });
    connect(job.get(), &ConversionJob::finished, this,
            [this, target](const JobEnd& end) { jobFinished(*target, end); });
    connect(job.get(), &ConversionJob::priorityApplied, this, &BatchQueue::priorityApplied);
    run.job = std::move(job);
    return true;
}

void BatchQueue::startAhead(qsizetype index) {
    if (!m_request.preset || !m_request.exactOutput.isEmpty())
        return;
    auto run = makeRun(index);
    // Whatever fails here is left for the file's turn, which tries again and reports it.
    try {
        run->outputPath = outputPathFor(*run, false);
        // A name a file before it holds: its own turn names it once that one has ended.
        for (const auto& [other, earlier] : m_runs)
            if (earlier->outputPath == run->outputPath)
                return;
        run->staged = std::make_unique<StagedOutput>(run->outputPath);
        if (run->staged->path().isEmpty())
            return;
        run->command = buildEncoderCommand(run->video->filePath, run->staged->path(),
                                           *m_request.preset, m_request.destination);
        startJob(*run);
    } catch (const NumberedError&) {
        return;
    }
    run->stage = Stage::Ahead;
    m_runs.emplace(index, std::move(run));
}

void BatchQueue::showFile(qsizetype index) {
    auto found = m_runs.find(index);
    if (found == m_runs.end())
        found = m_runs.emplace(index, makeRun(index)).first;
    FileRun& run = *found->second;
    run.shown = true;
    m_filePosition = static_cast<int>(index) + 1;
    m_clock.fileStarted(mediaDone(), nowMs());
    run.stage = Stage::Encoding;
    Q_EMIT fileStarted(index, run.video);
    tellProgress(run, false);
    if (m_aborted) { // asked for while the file's line appeared
        endFile(index, false);
        return;
    }
    if (!beginEncoding(run))
        endFile(index, false);
}

bool BatchQueue::beginEncoding(FileRun& run) {
    try {
        if (!m_request.preset)
            throw NumberedError(
                ErrorNumber::kObjectRequired,
                m_request.presetName.isEmpty()
                    ? QCoreApplication::translate("Conversion", "No preset is selected.")
                    : QCoreApplication::translate("Conversion", "There is no preset named \"%1\".")
                          .arg(VisibleText::shown(m_request.presetName)));
        if (run.job) {
            // Started at another level than the one chosen since: a user without privileges may
            // not raise a running encoder's priority, but may start one at any level offered.
            if (run.job->startedAt() != m_priority)
                dropJob(run.job, this);
            // Named before the file ahead of it took its place: a name taken since is never
            // reused.
            if (m_outputNames.contains(run.outputPath)) {
                dropJob(run.job, this);
                run.staged.reset();
            }
        }
        if (!m_request.exactOutput.isEmpty() && !exactOutputReady(run))
            return false;
        if (!run.staged) {
            run.outputPath = outputPathFor(run, true);
            run.staged = std::make_unique<StagedOutput>(run.outputPath);
            if (run.staged->path().isEmpty()) {
                run.reason = FailureReason::cannotWriteFolder(run.staged->error());
                run.staged.reset();
                return false;
            }
            run.command = buildEncoderCommand(run.video->filePath, run.staged->path(),
                                              *m_request.preset, m_request.destination);
        }
        if (m_request.destination.contains(QStringLiteral("Audio")))
            Q_EMIT statusLine(QCoreApplication::translate("Conversion", "Encoding Audio ..."));
        // One record, one line: a line break in a name must not start a record of its own.
        logRecord(run, VisibleText::shown(run.command.text));
        // The command names the file it writes first; the user knows it by its final name.
        logRecord(
            run,
            QCoreApplication::translate("Conversion", "The output is written as %1 and becomes %2 "
                                                      "once it is checked.")
                .arg(VisibleText::shown(run.staged->path()), VisibleText::shown(run.outputPath)));
        if (!run.job)
            startJob(run);
        run.job->watch();
        return true;
    } catch (const NumberedError& error) {
        dropJob(run.job, this);
        run.failure = error;
        run.reason = isRunnerError(error) ? FailureReason::encoderNotStarted(error.description())
                                          : error.description();
    } catch (const std::exception& error) {
        // Anything else (out of memory, a library's own exception) fails this file only.
        dropJob(run.job, this);
        run.failure = NumberedError(ErrorNumber::kInternal,
                                    QCoreApplication::translate("Conversion", "Internal error: %1")
                                        .arg(QString::fromLocal8Bit(error.what())));
        run.reason = run.failure->description();
    }
    return false;
}

void BatchQueue::output(FileRun& run, const QByteArray& chunk) {
    run.report.feed(chunk);
    logOutput(run, chunk);
    if (!chunk.contains("time="))
        return;
    if (const std::optional<QByteArray> line = statusLineIn(chunk);
        line && m_statusHeldUntil.hasExpired())
        Q_EMIT statusLine(QString::fromUtf8(*line));
    const std::optional<float> time = progressTimeIn(chunk);
    if (!time)
        return;
    float elapsed = *time;
    try {
        const qint32 duration = run.video->durationSeconds();
        if (elapsed > static_cast<float>(duration))
            elapsed = static_cast<float>(duration);
    } catch (const NumberedError&) {
        return; // no readable duration: no progress to show
    }
    if (!(elapsed > 0.0f))
        return;
    run.secondsDone = elapsed;
    tellProgress(run, true);
}

double BatchQueue::mediaDone() const {
    double done = m_doneSeconds;
    for (const auto& [index, run] : m_runs)
        if (run->shown)
            done += run->secondsDone;
    return done;
}

void BatchQueue::tellProgress(const FileRun& run, bool moved) {
    double fileSeconds = 0.0;
    try {
        fileSeconds = run.video->durationSeconds();
    } catch (const NumberedError&) {
        // No readable duration: the file's bar stays empty.
    }
    const double fileDone = std::clamp(run.secondsDone, 0.0, fileSeconds);
    const double done = mediaDone();
    m_clock.update(done - run.secondsDone + fileDone, m_totalSeconds, nowMs());
    BatchProgress progress;
    progress.filePosition = m_filePosition;
    progress.fileCount = m_fileCount;
    progress.elapsedSeconds = m_clock.elapsedSeconds();
    if (const std::optional<double> exact = m_clock.secondsLeft(); exact && m_totalComplete)
        progress.secondsLeft = std::llround(*exact);
    progress.filePercent = fileSeconds > 0.0 ? static_cast<int>(fileDone * 100.0 / fileSeconds) : 0;
    if (moved) {
        progress.mediaSeconds = done;
        // The bar holds whole seconds (halves round to the even neighbour) within its range; a
        // part of the total would give a share that runs ahead.
        const int maximum = std::max(m_totalSeconds, 0);
        const int value = static_cast<int>(std::clamp(std::nearbyint(done), 0.0, double(maximum)));
        if (maximum > 0 && m_totalComplete)
            progress.fraction = static_cast<double>(value) / static_cast<double>(maximum);
    }
    Q_EMIT progressed(progress);
}

void BatchQueue::jobFinished(FileRun& run, const JobEnd& end) {
    run.report.exitedNormally = end.exitedNormally;
    run.report.exitCode = end.exitCode;
    run.report.signal = end.signal;
    run.report.stalledSeconds = end.stalledSeconds;
    run.report.finish();
    if (const QByteArray rest = run.logLines.finish(); !rest.isEmpty())
        logLines(run, rest);
    if (ownsLog(run)) {
        try {
            m_log.flush(); // the file's whole output is in the log before the next step
        } catch (const NumberedError&) {
        }
    }
    const qsizetype index = run.index;
    // The job goes once its signal has returned.
    dropJob(run.job, this);
    if (m_aborted || !run.report.exitedNormally) {
        if (!m_aborted)
            run.reason = asTheUserKnowsIt(FailureReason::encoderFailed(run.report), run);
        endFile(index, false);
        return;
    }
    run.stage = Stage::Checking;
    const QString path = run.staged->path();
    Conversion::ProbeSettings settings{m_request.encoderPath, m_request.tempFolder,
                                       m_request.workingFolder, m_request.probeTimeLimit,
                                       m_request.probes};
    const std::shared_ptr<std::atomic_bool> stop = m_stopChecks;
    m_checks.start([this, index, path, settings, stop] {
        const VideoInfoPtr written = Conversion::probeWrittenFile(path, settings, stop.get());
        QMetaObject::invokeMethod(
            this, [this, index, written] { checked(index, written); }, Qt::QueuedConnection);
    });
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
    run.reason =
        asTheUserKnowsIt(FailureReason::outputRejected(*run.video, *written, run.report), run);
    endFile(index, run.reason.isEmpty() && moveIntoPlace(run));
}

QString BatchQueue::asTheUserKnowsIt(QString reason, const FileRun& run) {
    // The user knows the output by its name, not by the staged one. The encoder's lines quote
    // it as the log shows it: as given or as the encoder spells it.
    if (!run.staged)
        return reason;
    const QString stagedPath = run.staged->path();
    for (const QString& staged : {stagedPath, VisibleText::shown(stagedPath),
                                  VisibleText::shown(asEncoderPrintsIt(stagedPath))})
        reason.replace(staged, run.outputPath);
    return reason;
}

bool BatchQueue::exactOutputReady(FileRun& run) {
    const QString& output = m_request.exactOutput;
    run.outputPath = output;
    if (!run.video->isValid) {
        run.reason =
            QCoreApplication::translate("PlannedConversion", "Failed to load video file: %1. %2")
                .arg(run.video->filePath, run.video->errorText);
    } else if (const QString created = FileHelpers::createFolder(m_request.outputFolder);
               !created.isEmpty()) {
        run.reason = FailureReason::cannotWriteFolder(created);
    } else {
        run.reason = ExactOutputName::problem(output, m_request.overwrite, m_inputs);
    }
    return run.reason.isEmpty();
}

bool BatchQueue::moveIntoPlace(FileRun& run) {
    if (!m_request.exactOutput.isEmpty()) {
        QString error;
        switch (run.staged->moveTo(run.outputPath, m_request.overwrite, &error)) {
        case RenameResult::Done:
            m_outputNames.insert(run.outputPath);
            return true;
        case RenameResult::Taken:
            run.reason = ExactOutputName::taken(run.outputPath);
            return false;
        case RenameResult::Failed:
            break;
        }
        run.reason = isRealFolder(run.outputPath) ? ExactOutputName::isFolder(run.outputPath)
                                                  : FailureReason::cannotName(error);
        return false;
    }
    // Without overwriting, a name taken while the file was converting moves it on to the next
    // free name; with it, only a folder there does.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString error;
        const RenameResult result = run.staged->moveTo(run.outputPath, m_request.overwrite, &error);
        if (result == RenameResult::Done) {
            m_outputNames.insert(run.outputPath);
            return true;
        }
        if (result == RenameResult::Failed && !isRealFolder(run.outputPath)) {
            run.reason = FailureReason::cannotName(error);
            return false;
        }
        run.outputPath = outputPathFor(run, true);
    }
    run.reason =
        FailureReason::cannotName(QCoreApplication::translate("Conversion", "every name is taken"));
    return false;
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
    } else if (done) {
        outcome.kind = FileOutcome::Kind::Done;
    } else {
        outcome.kind = FileOutcome::Kind::Failed;
        outcome.reason = run.reason;
    }
    if (outcome.kind == FileOutcome::Kind::Failed && !outcome.reason.isEmpty()) {
        try {
            logRecord(run, Conversion::convertingLine(*run.video) +
                               Conversion::statusWord(outcome.kind) + u' ' +
                               VisibleText::shown(outcome.reason));
        } catch (const NumberedError&) {
            // The progress list still says it.
        }
    }
    const bool owned = ownsLog(run);
    // A file ended before an earlier one: its records wait for their turn.
    if (!owned && !run.heldRecords.isEmpty())
        m_heldLogs[index] = std::exchange(run.heldRecords, {});
    const std::optional<NumberedError> failure = run.failure;
    dropJob(run.job, this); // aborted before its turn
    m_runs.erase(found);    // a staged file not moved into place goes with it
    if (owned)
        handLogOn();
    m_doneSeconds = clampToInt(qint64(m_doneSeconds) + secondsOf(*outcome.video));
    m_result.files[index] = outcome;
    Q_EMIT fileEnded(index, outcome);
    tellRejections();
    if (failure && !m_aborted)
        showConvertError(*failure);
    schedulePump();
}

void BatchQueue::tellRejections() {
    for (const VideoInfoPtr& video : std::exchange(m_rejections, {}))
        Q_EMIT fileRejected(video);
}

void BatchQueue::requestAbort() {
    if (!m_running || m_aborted)
        return;
    m_aborted = true;
    m_stopChecks->store(true);
    if (m_arriving)
        m_arriving->stop();
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        FileRun& run = *it->second;
        if (!run.shown) { // started ahead: its encoder ends, its staged file goes
            dropJob(run.job, this);
            it = m_runs.erase(it);
            continue;
        }
        if (run.job)
            run.job->abort();
        ++it;
    }
    schedulePump();
}

void BatchQueue::setPriority(int index) {
    m_priority = priorityLevelAt(index);
    for (const auto& [file, run] : m_runs)
        if (run->shown && run->job && run->job->isWatched() && !run->job->hasFinished())
            run->job->setPriority(m_priority);
}

void BatchQueue::priorityApplied(const PriorityOutcome& outcome) {
    // m_priority stays the user's choice: only this encoder keeps the level in force.
    Q_EMIT priorityInForce(static_cast<int>(outcome.inForce));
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

bool BatchQueue::ownsLog(const FileRun& run) const {
    for (const auto& [index, other] : m_runs)
        if (other->shown)
            return other.get() == &run;
    return true; // no file shown: nothing else writes
}

void BatchQueue::logRecord(FileRun& run, const QString& text) {
    if (ownsLog(run))
        m_log.write(m_request.outputFolder, text);
    else
        run.heldRecords.append({false, text.toUtf8()});
}

void BatchQueue::logOutput(FileRun& run, const QByteArray& chunk) {
    const QByteArray lines = run.logLines.feed(chunk);
    if (!lines.isEmpty())
        logLines(run, lines);
}

void BatchQueue::logLines(FileRun& run, const QByteArray& lines) {
    if (!ownsLog(run)) {
        run.heldRecords.append({true, lines});
        return;
    }
    // Between two reads of the encoder's output: a failing record drops only itself.
    try {
        m_log.writeSoon(m_request.outputFolder, lines);
    } catch (const NumberedError&) {
    }
}

void BatchQueue::handLogOn() {
    FileRun* owner = nullptr;
    for (const auto& [index, run] : m_runs) {
        if (run->shown) {
            owner = run.get();
            break;
        }
    }
    const auto write = [this](const QList<std::pair<bool, QByteArray>>& records) {
        for (const auto& [piece, bytes] : records) {
            try {
                if (piece)
                    m_log.writeSoon(m_request.outputFolder, bytes);
                else
                    m_log.write(m_request.outputFolder, bytes);
            } catch (const NumberedError&) {
            }
        }
    };
    // The files ended before it, in the list's order, then what it has said so far.
    while (!m_heldLogs.empty() && (!owner || m_heldLogs.begin()->first < owner->index)) {
        write(m_heldLogs.begin()->second);
        m_heldLogs.erase(m_heldLogs.begin());
    }
    if (owner)
        write(std::exchange(owner->heldRecords, {}));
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
        // Where it stopped, without an estimate.
        BatchProgress stopped;
        stopped.filePosition = m_filePosition;
        stopped.fileCount = m_fileCount;
        if (m_filePosition > 0) {
            m_clock.update(m_doneSeconds, m_totalSeconds, nowMs());
            stopped.elapsedSeconds = m_clock.elapsedSeconds();
        }
        Q_EMIT progressed(stopped);
    } else {
        m_clock.update(m_totalSeconds, m_totalSeconds, nowMs());
        BatchProgress finished;
        finished.filePosition = m_filePosition;
        finished.fileCount = m_fileCount;
        finished.elapsedSeconds = m_clock.elapsedSeconds();
        finished.filePercent = 100;
        finished.mediaSeconds = m_totalSeconds;
        Q_EMIT progressed(finished);
    }
    for (auto& [index, run] : m_runs)
        run->shown = false; // nothing runs any more: every record waiting is written
    handLogOn();
    try {
        m_log.flush();
    } catch (const NumberedError&) {
    }
    m_keepAwake.release();
    m_running = false;
    for (auto& [index, run] : m_runs)
        dropJob(run->job, this);
    m_runs.clear();
    Q_EMIT batchEnded(m_result);
}
