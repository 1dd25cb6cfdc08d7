#include "probe/ProbeQueue.h"

#include "probe/ProbeService.h"
#include "probe/VideoProbe.h"

#include <QThread>

#include <algorithm>

namespace {

// Launched paths may run this far ahead of the first unanswered one. A probe takes about a
// millisecond: the pool must hold enough paths not to wait for this thread between answers.
constexpr qsizetype kAheadPerProbe = 32;
// Starting a probe worker costs about as much as twenty probes: another one only pays for
// itself on a list of at least twice that.
constexpr qsizetype kFilesPerWorker = 40;

} // namespace

ProbeQueue::ProbeQueue(const ProbeSettings& settings, int parallel, QObject* parent)
    : QObject(parent), m_parallel(parallel > 0 ? parallel : defaultParallel()),
      m_pickParallel(parallel <= 0), m_settings(settings) {
    m_pool.setMaxThreadCount(m_parallel);
}

ProbeQueue::~ProbeQueue() {
    m_stop = true;
    m_settings.service->wakeWaiting();
    m_pool.clear();
    m_pool.waitForDone();
}

int ProbeQueue::defaultParallel() {
    return std::max(1, QThread::idealThreadCount());
}

void ProbeQueue::start(const QStringList& paths) {
    m_paths = paths;
    if (m_pickParallel) {
        m_parallel = static_cast<int>(
            std::clamp<qsizetype>(1 + paths.size() / kFilesPerWorker, 1, defaultParallel()));
        m_pool.setMaxThreadCount(m_parallel);
    }
    if (m_paths.isEmpty()) {
        m_finished = true;
        Q_EMIT finished(false);
        return;
    }
    launchMore();
}

void ProbeQueue::stop() {
    if (m_finished)
        return;
    m_stop = true;
    m_settings.service->wakeWaiting();
    m_pool.clear();
    m_early.clear();
    m_finished = true;
    Q_EMIT finished(true);
}

void ProbeQueue::launchMore() {
    // Every path up to the horizon is handed to the pool at once: a worker that ends a probe
    // takes the next path itself, without waiting for this thread to hear of the answer.
    const qsizetype horizon = m_handed + kAheadPerProbe * m_parallel;
    while (!m_stop && m_next < m_paths.size() && m_next < horizon) {
        const qsizetype index = m_next++;
        m_pool.start([this, index, path = m_paths.at(index), settings = m_settings] {
            const VideoInfoPtr info = Probe::getVideoInfo(path, settings, &m_stop);
            // Queued to this object: dropped unseen if the queue is gone by then.
            QMetaObject::invokeMethod(
                this, [this, index, info] { take(index, info); }, Qt::QueuedConnection);
        });
    }
}

void ProbeQueue::take(qsizetype index, const VideoInfoPtr& info) {
    if (m_stop)
        return;
    ++m_answered;
    m_early.insert(index, info);
    Q_EMIT progressed(m_answered, m_paths.size());
    while (!m_stop && !m_early.isEmpty() && m_early.firstKey() == m_handed) {
        const VideoInfoPtr next = m_early.take(m_handed);
        Q_EMIT probed(m_handed++, next);
    }
    if (m_stop)
        return; // a receiver stopped the queue
    if (m_handed == m_paths.size()) {
        m_finished = true;
        Q_EMIT finished(false);
        return;
    }
    launchMore();
}
