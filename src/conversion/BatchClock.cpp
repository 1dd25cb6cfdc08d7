#include "conversion/BatchClock.h"

#include <algorithm>
#include <cmath>

namespace {

// Before this much wall time and this share of the media, the first file's start-up
// dominates the rate and the estimate would swing wildly.
constexpr qint64 kSettleMs = 5000;
constexpr double kSettleShare = 0.02;

} // namespace

void BatchClock::start(qint64 nowMs) {
    m_startMs = nowMs;
    m_nowMs = nowMs;
    m_done = 0.0;
    m_total = 0.0;
    m_filesDone = 0.0;
    m_firstFileMs = -1;
    m_fileStartMs = nowMs;
}

void BatchClock::fileStarted(double mediaDone, qint64 nowMs) {
    m_filesDone = std::max(mediaDone, 0.0);
    m_fileStartMs = std::max(nowMs, m_startMs);
    if (m_firstFileMs < 0)
        m_firstFileMs = m_fileStartMs;
}

void BatchClock::update(double mediaDone, double mediaTotal, qint64 nowMs) {
    m_total = std::max(mediaTotal, 0.0);
    m_done = std::clamp(mediaDone, 0.0, m_total);
    m_nowMs = std::max(nowMs, m_startMs);
}

qint64 BatchClock::elapsedSeconds() const {
    return (m_nowMs - m_startMs) / 1000;
}

std::optional<qint64> BatchClock::secondsLeft() const {
    const qint64 wallMs = m_nowMs - m_startMs;
    if (wallMs < kSettleMs || m_total <= 0.0 || m_done < m_total * kSettleShare ||
        m_done >= m_total)
        return std::nullopt;
    const double mediaPerMs = m_done / static_cast<double>(wallMs);
    double leftMs = (m_total - m_done) / mediaPerMs;
    const qint64 filesWallMs = m_firstFileMs < 0 ? 0 : m_fileStartMs - m_firstFileMs;
    if (m_filesDone > 0.0 && filesWallMs > 0) {
        // The rest at the pace of the whole files done, less what the current file has taken;
        // never less than the media left at that pace, should this file be slower.
        const double filesPerMs = m_filesDone / static_cast<double>(filesWallMs);
        const double fromFileStart =
            (m_total - m_filesDone) / filesPerMs - static_cast<double>(m_nowMs - m_fileStartMs);
        leftMs = std::max(fromFileStart, (m_total - m_done) / filesPerMs);
    }
    return std::llround(leftMs / 1000.0);
}
