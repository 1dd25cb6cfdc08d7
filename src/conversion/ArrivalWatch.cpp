/*
 * Feeds files from a probe queue into a running batch: one queue signal brings each probed file,
 * another the end of probing, and both lead to a recount of the run's FileCount and TotalComplete.
 * The batch loop asks waitForFile before each file, and that wait lets events run so that new
 * files can arrive.
 */
#include "conversion/ArrivalWatch.h"

#include "conversion/BatchHost.h"
#include "conversion/BatchRun.h"
#include "conversion/ProbeQueue.h"
#include "conversion/ProgressView.h"

#include <QCoreApplication>

#include <climits>
#include <utility>

ArrivalWatch::ArrivalWatch(ProbeQueue* queue, BatchRun& run, qsizetype known, Join join)
    : m_queue(queue && !queue->isFinished() ? queue : nullptr), m_run(run), m_known(known),
      m_join(std::move(join)) {
    if (m_queue) {
        m_connections.append(
            QObject::connect(m_queue, &ProbeQueue::probed,
                             [this](qsizetype, const VideoInfoPtr& video) { take(video); }));
        m_connections.append(QObject::connect(m_queue, &ProbeQueue::finished, [this] { count(); }));
    }
    count();
}

// The lambdas capture this and have no context object to end them, so a queue that outlives the
// watch would otherwise call into a destroyed one.
ArrivalWatch::~ArrivalWatch() {
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
}

void ArrivalWatch::take(const VideoInfoPtr& video) {
    if (video->isValid) {
        ++m_known;
        m_join(video);
    } else if (const QString line = m_run.host.rejectFile(*video); !line.isEmpty()) {
        m_rejections.append(line);
    }
    count();
}

void ArrivalWatch::count() {
    const bool open = m_queue && !m_queue->isFinished();
    m_run.TotalComplete = !open;
    // With 3 files known and 4 of the queue's 5 not yet handed over, the count is 7. A rejected
    // file never enters m_known, so it leaves the count once handed includes it.
    const qsizetype coming = open ? m_queue->total() - m_queue->handed() : 0;
    m_run.FileCount = static_cast<int>(qMin<qsizetype>(m_known + coming, INT_MAX));
}

bool ArrivalWatch::waitForFile(qsizetype index, const QList<VideoInfoPtr>& videos) {
    // The size is read again on each pass because a join may append to videos while events run. A
    // file already there is reported even after an abort, so the caller checks BatchAborted
    // itself.
    while (index >= videos.size()) {
        showRejections();
        if (!m_queue || m_queue->isFinished() || m_run.BatchAborted)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void ArrivalWatch::showRejections() {
    for (const QString& line : std::exchange(m_rejections, {}))
        m_run.view.appendStatus(line);
}

void ArrivalWatch::stop() {
    if (m_queue)
        m_queue->stop();
}
