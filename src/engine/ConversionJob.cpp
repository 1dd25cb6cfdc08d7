#include "engine/ConversionJob.h"

#include "base/VisibleNames.h"
#include "engine/ProgressText.h"
#include "platform/ChildWatch.h"
#include "platform/TranscriptFile.h"

#include <QFile>

#include <algorithm>
#include <csignal>

namespace {

// Upper bound of one read burst: far more than a pipe holds, small enough that an encoder that
// never stops writing still lets other events through.
constexpr qsizetype kBurstLimit = 1024 * 1024;
// What is left once the encoder has ended is read whole.
constexpr qsizetype kRestLimit = 256 * kBurstLimit;
// How often the time limit is looked at.
constexpr int kTickMs = 250;
// A pause between two looks far longer than a tick: this program itself was stopped (Ctrl+Z) or
// held up, its encoders with it; the limit waits too.
constexpr qint64 kStoppedGapMs = 2000;

} // namespace

ConversionJob::ConversionJob(Setup setup, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)) {
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &ConversionJob::look);
}

// ChildProcess ends the group it still owns.
ConversionJob::~ConversionJob() = default;

Outcome ConversionJob::start() {
    if (Outcome started = m_child.start(m_setup.program, m_setup.arguments, m_setup.workingFolder);
        !started)
        return started;
    m_started = true;
    // Stopped before anything slower: setting its priority may take longer than a short file.
    if (m_paused) {
        m_child.sendSignal(SIGSTOP);
        m_pausedFor.start();
    }
    m_level.emplace(m_child.pid());
    m_startOutcome = m_level->set(m_setup.priority);
    return {};
}

void ConversionJob::watch() {
    if (!m_started || m_watched)
        return;
    m_watched = true;
    Q_EMIT priorityApplied(m_startOutcome);
    if (!m_setup.transcriptFolder.isEmpty()) {
        // A name of this process's own (never read back; without one no transcript is kept).
        m_transcriptName =
            std::make_unique<TranscriptFile>(m_setup.transcriptFolder, QStringLiteral("log"));
        m_transcript = std::make_unique<QFile>(m_transcriptName->path());
        if (!m_transcriptName->path().isEmpty() &&
            m_transcript->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QString text = m_setup.argumentText;
            if (text.isEmpty() || text.at(0) != u' ')
                text.prepend(u' ');
            m_transcript->write((m_setup.program + text + u'\n').toUtf8());
        }
    }
    m_names = std::make_unique<VisibleNames>(m_setup.namesShown);
    m_allowedMs = m_setup.noProgress.count();
    m_sinceProgress.start();
    m_sinceLastLook.start();
    // What it wrote while it waited for its turn, and an end meanwhile, wake the watch at once.
    m_watch = std::make_unique<ChildWatch>(m_child);
    connect(m_watch.get(), &ChildWatch::readable, this, &ConversionJob::readSome);
    connect(m_watch.get(), &ChildWatch::ended, this, &ConversionJob::finish);
    m_tick.start();
}

QString ConversionJob::transcriptPath() const {
    return m_transcriptName ? m_transcriptName->path() : QString();
}

void ConversionJob::abort() {
    if (!m_started || m_finished)
        return;
    m_aborted = true;
    // Its end is seen from the event loop, as any end is.
    m_child.killGroup();
}

void ConversionJob::setPriority(PriorityLevel level) {
    if (!m_started || m_finished || !m_level)
        return;
    Q_EMIT priorityApplied(m_level->set(level));
}

void ConversionJob::setPaused(bool paused) {
    if (m_finished || paused == m_paused)
        return;
    m_paused = paused;
    if (!m_started)
        return; // start() stops it at once
    if (paused) {
        m_child.sendSignal(SIGSTOP);
        m_pausedFor.start();
        return;
    }
    // The limit waits for the time it was stopped.
    if (m_pausedFor.isValid())
        m_allowedMs += m_pausedFor.elapsed();
    m_pausedFor.invalidate();
    m_child.sendSignal(SIGCONT);
}

void ConversionJob::handOn(const QByteArray& shown) {
    if (shown.isEmpty())
        return;
    if (m_transcript && m_transcript->isOpen())
        m_transcript->write(shown);
    const std::optional<EncoderStep> step = encoderStepIn(shown);
    if (step && step->time && *step->time > m_furthest) {
        m_furthest = *step->time;
        m_sinceProgress.restart();
        m_allowedMs = m_setup.noProgress.count();
    }
    // A name made visible grows the piece: the receivers still get at most kChunkSize.
    for (qsizetype at = 0; at < shown.size(); at += kChunkSize)
        Q_EMIT output(at == 0 && shown.size() <= kChunkSize ? shown : shown.mid(at, kChunkSize));
    if (step)
        Q_EMIT stepped(*step);
}

void ConversionJob::readSome() {
    if (m_finished)
        return;
    m_child.readAvailable([this](const QByteArray& chunk) { handOn(m_names->feed(chunk)); },
                          kChunkSize, kBurstLimit);
}

void ConversionJob::look() {
    if (m_finished)
        return;
    const qint64 gap = m_sinceLastLook.restart();
    if (gap > kStoppedGapMs)
        m_allowedMs += gap;
    if (!m_aborted && !m_stalled && !m_paused && m_sinceProgress.elapsed() > m_allowedMs) {
        m_stalled = true;
        m_child.killGroup();
    }
    m_watch->checkEnd();
}

void ConversionJob::finish() {
    if (m_finished)
        return;
    m_finished = true;
    m_tick.stop();
    // What it wrote before it ended.
    m_child.readAvailable([this](const QByteArray& chunk) { handOn(m_names->feed(chunk)); },
                          kChunkSize, kRestLimit);
    handOn(m_names->finish());
    if (m_transcript)
        m_transcript->close();
    JobEnd end;
    end.aborted = m_aborted;
    end.exitedNormally = !m_aborted && !m_stalled && m_child.exitedNormally();
    end.exitCode = m_child.exitCode();
    end.signal = m_child.endSignal();
    if (m_stalled)
        end.stalledSeconds = std::max(
            1,
            static_cast<int>(std::chrono::ceil<std::chrono::seconds>(m_setup.noProgress).count()));
    Q_EMIT finished(end);
}
