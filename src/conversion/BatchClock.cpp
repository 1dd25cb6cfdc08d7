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
    return std::llround((m_total - m_done) / mediaPerMs / 1000.0);
}
