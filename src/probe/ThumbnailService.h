#pragma once

#include "probe/ThumbnailCache.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class ProbeService;

// Thumbnails of files for the file list: from the cache when it holds one for the file as it is
// now, otherwise from the probe worker (then stored). Requests are answered one after another
// on a thread of the service's own at the lowest priority, by probe workers of the lowest
// priority, so that describing files never waits for a picture and nothing waits on the
// owner's thread.
class ThumbnailService : public QObject {
    Q_OBJECT

  public:
    enum class Kind {
        Picture,     // png holds it
        Sound,       // the file has no moving picture
        Undecodable, // no picture could be had (unreadable, broken, too slow)
    };

    // workerProgram: the probe worker to ask through service; cache: where pictures are kept.
    ThumbnailService(ProbeService& service, const QString& workerProgram,
                     const ThumbnailCache& cache = ThumbnailCache(), QObject* parent = nullptr);
    // Ends the request in progress and waits for the thread.
    ~ThumbnailService() override;

    // Queues path unless it waits already; ready() follows on this object's thread.
    void request(const QString& path);
    // Drops every request that has not started.
    void clear();

    // How long one picture may take before the file counts as undecodable.
    static constexpr int kTimeLimitMs = 20000;

  Q_SIGNALS:
    void ready(const QString& path, ThumbnailService::Kind kind, const QByteArray& png);

  private:
    void serve();
    void answer(const QString& path);

    ProbeService& m_service;
    const QString m_program;
    const ThumbnailCache m_cache;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QString> m_waiting;
    QSet<QString> m_queued;
    std::atomic_bool m_quit{false};
    std::thread m_thread;
};
