/*
 * Runs a probe queue in an event loop of its own until the queue finishes, normally or because an
 * interrupt stopped it.
 */
#include "cli/OrderedProbe.h"

#include "cli/InterruptWatcher.h"
#include "probe/ProbeQueue.h"

#include <QEventLoop>

bool probeInOrder(const ProbeSettings& probe, const QStringList& paths, InterruptWatcher& interrupt,
                  const std::function<void(qsizetype index, const VideoInfoPtr& info)>& each) {
    if (interrupt.interrupted())
        return false;
    ProbeQueue queue(probe);
    QEventLoop loop;
    QObject::connect(&queue, &ProbeQueue::probed, &loop, each);
    QObject::connect(&queue, &ProbeQueue::finished, &loop, &QEventLoop::quit);
    interrupt.setHandler([&queue] { queue.stop(); });
    queue.start(paths);
    // A quit sent before exec is lost, so waiting for a finished queue would never end.
    if (!queue.isFinished())
        loop.exec();
    // The handler refers to the local queue and must not outlive it.
    interrupt.setHandler({});
    return !interrupt.interrupted();
}
