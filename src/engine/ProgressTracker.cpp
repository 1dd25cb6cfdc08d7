#include "engine/ProgressTracker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

qint32 clampToInt(qint64 value) {
    return static_cast<qint32>(std::clamp<qint64>(value, 0, std::numeric_limits<qint32>::max()));
}

} // namespace

void ProgressTracker::start() {
    *this = ProgressTracker();
    m_wall.start();
    m_clock.start(0);
}

qint64 ProgressTracker::nowMs() const {
    if (!m_wall.isValid())
        return 0;
    const qint64 wall = m_pausedAtMs >= 0 ? m_pausedAtMs : m_wall.elapsed();
    return wall - m_pausedMs;
}

void ProgressTracker::setPaused(bool paused) {
    if (!m_wall.isValid() || paused == (m_pausedAtMs >= 0))
        return;
    if (paused) {
        m_pausedAtMs = m_wall.elapsed();
        return;
    }
    m_pausedMs += m_wall.elapsed() - m_pausedAtMs;
    m_pausedAtMs = -1;
}

qint32 ProgressTracker::fileJoined(qint64 seconds) {
    m_totalSeconds = clampToInt(qint64(m_totalSeconds) + seconds);
    return m_totalSeconds;
}

qint32 ProgressTracker::fileLeft(qint64 seconds) {
    m_totalSeconds = clampToInt(qint64(m_totalSeconds) - seconds);
    return m_totalSeconds;
}

void ProgressTracker::setFileCount(qsizetype count, bool complete) {
    m_totalComplete = complete;
    m_fileCount = static_cast<int>(qMin<qsizetype>(count, INT_MAX));
}

void ProgressTracker::fileStarted(int position, double mediaDone) {
    m_filePosition = position;
    m_clock.fileStarted(mediaDone, nowMs());
}

void ProgressTracker::fileEnded(qint64 seconds) {
    m_doneSeconds = clampToInt(qint64(m_doneSeconds) + seconds);
}

BatchProgress ProgressTracker::step(double fileSeconds, double fileDone, double mediaDone,
                                    bool moved) {
    const double done = std::clamp(fileDone, 0.0, fileSeconds);
    m_clock.update(mediaDone - fileDone + done, m_totalSeconds, nowMs());
    BatchProgress progress;
    progress.filePosition = m_filePosition;
    progress.fileCount = m_fileCount;
    progress.elapsedSeconds = m_clock.elapsedSeconds();
    if (const std::optional<double> exact = m_clock.secondsLeft(); exact && m_totalComplete)
        progress.secondsLeft = std::llround(*exact);
    progress.filePercent = fileSeconds > 0.0 ? static_cast<int>(done * 100.0 / fileSeconds) : 0;
    if (moved) {
        progress.mediaSeconds = mediaDone;
        // The bar holds whole seconds (halves round to the even neighbour) within its range; a
        // part of the total would give a share that runs ahead.
        const int maximum = std::max(m_totalSeconds, 0);
        const int value =
            static_cast<int>(std::clamp(std::nearbyint(mediaDone), 0.0, double(maximum)));
        if (maximum > 0 && m_totalComplete)
            progress.fraction = static_cast<double>(value) / static_cast<double>(maximum);
    }
    return progress;
}

BatchProgress ProgressTracker::stopped() {
    BatchProgress stopped;
    stopped.filePosition = m_filePosition;
    stopped.fileCount = m_fileCount;
    if (m_filePosition > 0) {
        m_clock.update(m_doneSeconds, m_totalSeconds, nowMs());
        stopped.elapsedSeconds = m_clock.elapsedSeconds();
    }
    return stopped;
}

BatchProgress ProgressTracker::finished() {
    m_clock.update(m_totalSeconds, m_totalSeconds, nowMs());
    BatchProgress finished;
    finished.filePosition = m_filePosition;
    finished.fileCount = m_fileCount;
    finished.elapsedSeconds = m_clock.elapsedSeconds();
    finished.filePercent = 100;
    finished.mediaSeconds = m_totalSeconds;
    return finished;
}
