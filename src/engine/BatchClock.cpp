#include "engine/BatchClock.h"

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
    m_fileStarts.clear();
}

void BatchClock::fileStarted(double mediaDone, qint64 nowMs) {
    m_fileStarts.append({std::max(mediaDone, 0.0), std::max(nowMs, m_startMs)});
}

void BatchClock::update(double mediaDone, double mediaTotal, qint64 nowMs) {
    m_total = std::max(mediaTotal, 0.0);
    m_done = std::clamp(mediaDone, 0.0, m_total);
    m_nowMs = std::max(nowMs, m_startMs);
}

qint64 BatchClock::elapsedSeconds() const {
    return (m_nowMs - m_startMs) / 1000;
}

std::optional<double> BatchClock::secondsLeft() const {
    const qint64 wallMs = m_nowMs - m_startMs;
    if (wallMs < kSettleMs || m_total <= 0.0 || m_done < m_total * kSettleShare ||
        m_done >= m_total)
        return std::nullopt;
    const double mediaPerMs = m_done / static_cast<double>(wallMs);
    double leftMs = (m_total - m_done) / mediaPerMs;
    const qsizetype filesDone = m_fileStarts.size() - 1;
    if (filesDone > 0) {
        // The rest at the pace of the later half of the whole files done, less what the current
        // file has taken; never less than the media left at that pace, should this file be
        // slower.
        const FileStart& from = m_fileStarts.at(filesDone / 2);
        const FileStart& current = m_fileStarts.last();
        const double media = current.mediaDone - from.mediaDone;
        const qint64 spentMs = current.atMs - from.atMs;
        if (media > 0.0 && spentMs > 0) {
            const double filesPerMs = media / static_cast<double>(spentMs);
            const double fromFileStart = (m_total - current.mediaDone) / filesPerMs -
                                         static_cast<double>(m_nowMs - current.atMs);
            leftMs = std::max(fromFileStart, (m_total - m_done) / filesPerMs);
        }
    }
    return leftMs / 1000.0;
}
