/*
 * A single background thread turns queued paths into thumbnails. request() puts a path into a
 * queue and a set under one mutex and wakes the thread; serve() takes the oldest path, lets go of
 * the mutex and has answer() do the slow work. answer() tries the cache, then a worker, and posts
 * ready() to the thread this object lives on. m_quit is atomic because answer() and the frame
 * request look at it without the mutex.
 */
#include "probe/ThumbnailService.h"

#include "platform/ProcessPriority.h"
#include "probe/ProbeFrame.h"
#include "probe/ProbeService.h"

#include <QMetaObject>

namespace {

constexpr int kLowestPriority = 19;

} // namespace

// m_thread is the last member declared, so the mutex, queue and flag that serve() uses exist
// before it runs.
ThumbnailService::ThumbnailService(ProbeService& service, const QString& workerProgram,
                                   const ThumbnailCache& cache, QObject* parent)
    : QObject(parent), m_service(service), m_program(workerProgram), m_cache(cache),
      m_thread([this] { serve(); }) {}

ThumbnailService::~ThumbnailService() {
    {
        // Set under the mutex, or the thread could test m_quit, miss the notification and then
        // sleep for good.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_waiting.clear();
    }
    m_wake.notify_all();
    m_service.wakeWaiting();
    m_thread.join();
}

void ThumbnailService::request(const QString& path) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queued.contains(path))
            return;
        m_queued.insert(path);
        m_waiting.push_back(path);
    }
    m_wake.notify_all();
}

void ThumbnailService::clear() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting.clear();
    m_queued.clear();
}

void ThumbnailService::serve() {
    applyNiceToThread(0, kLowestPriority);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_waiting.empty(); });
        if (m_quit)
            return;
        const QString path = m_waiting.front();
        m_waiting.pop_front();
        lock.unlock();
        // Run unlocked, so request() and clear() do not block while a picture is being read.
        answer(path);
        lock.lock();
        // Unless clear() emptied the set meanwhile, the path stayed in it during the work, so
        // request() ignored repeats until now.
        m_queued.remove(path);
    }
}

void ThumbnailService::answer(const QString& path) {
    Kind kind = Kind::Undecodable;
    QByteArray png;
    if (const std::optional<ThumbnailCache::Identity> identity = ThumbnailCache::identityOf(path)) {
        png = m_cache.find(*identity);
        if (!png.isEmpty()) {
            kind = Kind::Picture;
        } else {
            FrameRequest request;
            request.path = path;
            request.background = true;
            const ProbeFrame frame =
                askFrame(m_service, m_program, request, QDeadlineTimer(kTimeLimitMs), &m_quit);
            if (frame.result == ProbeFrame::Result::Picture) {
                kind = Kind::Picture;
                // Shown as it is kept, so that the cache hands out the same picture later.
                const QByteArray kept = ThumbnailCache::labelled(*identity, frame.png);
                png = kept.isEmpty() ? frame.png : kept;
                // A file changed while it was read is shown but not kept.
                const std::optional<ThumbnailCache::Identity> now =
                    ThumbnailCache::identityOf(path);
                if (now && now->mtime == identity->mtime && now->size == identity->size)
                    m_cache.store(*identity, png);
            } else if (frame.result == ProbeFrame::Result::NoVideo) {
                kind = Kind::Sound;
            }
        }
    }
    if (m_quit)
        return;
    // Dropped unseen if the service is gone by then.
    QMetaObject::invokeMethod(
        this, [this, path, kind, png] { Q_EMIT ready(path, kind, png); }, Qt::QueuedConnection);
}
