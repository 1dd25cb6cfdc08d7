/*
 * Runs one batch at a time, each in a fresh queue, and passes the queue's signals on to the front
 * ends. Signals that change the model or the progress kept here do so before they are sent on, so
 * a listener reads the new state. Control calls go the other way and reach the queue only while a
 * batch runs.
 */
#include "engine/BatchSession.h"

#include "engine/BatchQueue.h"

#include <QThread>

BatchSession::BatchSession(QObject* parent) : QObject(parent) {
    qRegisterMetaType<ProgressShown>();
}

BatchSession::~BatchSession() {
    // Deleted here, while the model and the other members still exist; as a mere child object the
    // queue would outlive them. The pointer is null when the queue has already gone.
    delete m_queue.data();
}

bool BatchSession::start(BatchRequest request, ProbeQueue* arriving) {
    if (m_running || request.files.isEmpty())
        return false;
    m_priority = request.priority;
    m_whenDone = request.whenDone;
    m_barMaximum = 0;
    m_progress = ProgressShown();
    m_model.clear();
    // A queue runs one batch; the last one goes once its end has been told.
    auto* queue = new BatchQueue(this);
    m_queue = queue;
    // Connected before the queue starts, since its first signals may come before its start()
    // returns.
    follow(*queue);
    m_jobs = request.jobsFor(QThread::idealThreadCount());
    // Set before the queue starts: a batch that ends within that call clears it in queueEnded(),
    // and setting it afterwards would leave the session marked as running.
    m_running = true;
    Q_EMIT started();
    Q_EMIT runningChanged(true);
    if (queue->start(std::move(request), arriving))
        return true;
    m_running = false;
    Q_EMIT runningChanged(false);
    queue->deleteLater();
    return false;
}

void BatchSession::follow(BatchQueue& queue) {
    connect(&queue, &BatchQueue::noticed, this, &BatchSession::noticed);
    connect(&queue, &BatchQueue::fileJoined, this,
            [this](qsizetype, const VideoInfoPtr& video) { m_model.joined(video); });
    connect(&queue, &BatchQueue::fileRemoved, this,
            [this](qsizetype index) { m_model.removed(index); });
    connect(&queue, &BatchQueue::fileMoved, this,
            [this](qsizetype from, qsizetype to) { m_model.moved(from, to); });
    connect(&queue, &BatchQueue::pausedChanged, this, &BatchSession::pausedChanged);
    connect(&queue, &BatchQueue::totalChanged, this, [this](int total) {
        m_barMaximum = total;
        Q_EMIT totalChanged(total);
    });
    connect(&queue, &BatchQueue::fileStarted, this,
            [this](qsizetype index, const VideoInfoPtr& video) {
                m_model.started(index);
                Q_EMIT fileStarted(index, video);
            });
    connect(&queue, &BatchQueue::progressed, this, [this](const BatchProgress& step) {
        m_model.stepped(step.fileIndex, step.filePercent);
        m_progress = ProgressShown::of(step, m_barMaximum);
        Q_EMIT progressed(m_progress);
    });
    connect(&queue, &BatchQueue::statusLine, this, &BatchSession::statusLine);
    connect(&queue, &BatchQueue::priorityInForce, this, &BatchSession::priorityInForce);
    connect(&queue, &BatchQueue::fileEnded, this,
            [this](qsizetype index, const FileOutcome& outcome) {
                m_model.ended(index, outcome);
                Q_EMIT fileEnded(index, outcome);
            });
    connect(&queue, &BatchQueue::fileRejected, this, &BatchSession::fileRejected);
    connect(&queue, &BatchQueue::convertError, this, &BatchSession::convertError);
    connect(&queue, &BatchQueue::batchEnded, this, &BatchSession::queueEnded);
}

void BatchSession::queueEnded(const BatchResult& result) {
    m_model.batchEnded();
    // This runs inside the queue's own signal, so the queue must outlive the call; the event loop
    // deletes it later. The running flag falls before ended() is sent, so a listener may start the
    // next batch from there.
    if (m_queue)
        m_queue->deleteLater();
    m_running = false;
    Q_EMIT runningChanged(false);
    Q_EMIT ended(result);
}

void BatchSession::requestAbort() {
    // The pointer alone does not tell that a batch runs: a finished queue stays until the event
    // loop deletes it.
    if (m_running && m_queue)
        m_queue->requestAbort();
}

void BatchSession::setPriority(PriorityLevel level) {
    // Kept even when no batch runs, though the next start() replaces it with the request's level.
    m_priority = level;
    if (m_running && m_queue)
        m_queue->setPriority(level);
}

void BatchSession::setPaused(bool paused) {
    if (m_running && m_queue)
        m_queue->setPaused(paused);
}

bool BatchSession::isPaused() const {
    return m_running && m_queue && m_queue->isPaused();
}

bool BatchSession::appendFiles(const QStringList& paths) {
    return m_running && m_queue && m_queue->appendFiles(paths);
}

// Rows go to the queue unchanged as its file indexes; the join, remove and move signals keep the
// model in step with it.
bool BatchSession::isWaiting(int row) const {
    return m_running && m_queue && m_queue->isWaiting(row);
}

bool BatchSession::removeWaiting(int row) {
    return m_running && m_queue && m_queue->removeWaiting(row);
}

bool BatchSession::moveWaiting(int from, int to) {
    return m_running && m_queue && m_queue->moveWaiting(from, to);
}

bool BatchSession::skipRunning(int row) {
    return m_running && m_queue && m_queue->skipRunning(row);
}
