#pragma once

#include "conversion/VideoInfo.h"

#include <QList>
#include <QMetaObject>
#include <QStringList>

#include <functional>

class BatchRun;
class ProbeQueue;

// Files joining a running batch from a probe queue: each valid one is handed to join as soon
// as it is known (so the total grows while the first files convert), the host's line for each
// rejected one waits to be shown between files. Keeps the batch's file count and whether its
// total is complete. Without a queue it only counts the files known at the start.
class ArrivalWatch {
  public:
    using Join = std::function<void(const VideoInfoPtr&)>;

    ArrivalWatch(ProbeQueue* queue, BatchRun& run, qsizetype known, Join join);
    ~ArrivalWatch();
    ArrivalWatch(const ArrivalWatch&) = delete;
    ArrivalWatch& operator=(const ArrivalWatch&) = delete;

    // Whether videos has a file at index, waiting (events running) for arrivals until it has
    // or none can come any more. An abort ends the wait.
    bool waitForFile(qsizetype index, const QList<VideoInfoPtr>& videos);
    // Shows the lines of the files rejected since the last call.
    void showRejections();
    // No further file joins.
    void stop();

  private:
    void take(const VideoInfoPtr& video);
    void count();

    ProbeQueue* m_queue;
    BatchRun& m_run;
    qsizetype m_known;
    Join m_join;
    QStringList m_rejections;
    QList<QMetaObject::Connection> m_connections;
};
