#include "probe/ProbeService.h"

#include "platform/ChildProcess.h"
#include "platform/ChildWatch.h"
#include "platform/ProcessPriority.h"
#include "probe/ProbeWire.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <poll.h>
#include <utility>

namespace {

// Far more than any description; a worker that sends more is not to be trusted.
constexpr qsizetype kLargestReply = 16 * 1024 * 1024;
constexpr qsizetype kReadChunk = 64 * 1024;
// How long a worker that closed its side may take to end before it counts as stuck.
constexpr int kEndWaitMs = 1000;

// A background worker gives way to everything else of the user's.
constexpr int kBackgroundNice = 19;

QString garbled() {
    return QCoreApplication::translate("ProbeService", "its answer was garbled");
}

QString stoppedAnswering() {
    return QCoreApplication::translate("ProbeService", "it stopped answering");
}

// Whether the child has ended (reaped or not), without reaping it.
bool hasExited(const ChildProcess& process) {
    pollfd ended{process.endDescriptor(), POLLIN, 0};
    return ended.fd < 0 || ::poll(&ended, 1, 0) > 0;
}

ProbeAnswer answerOf(ProbeAnswer::Outcome outcome, const QString& problem = QString()) {
    ProbeAnswer answer;
    answer.outcome = outcome;
    answer.problem = problem;
    return answer;
}

} // namespace

struct ProbeService::Pending {
    QString program;
    WireFieldList request;
    bool background = false;
    QDeadlineTimer deadline;
    bool settled = false; // under m_mutex; the caller may have gone once it is
    ProbeAnswer answer;
};

struct ProbeService::Worker {
    QString program;
    bool background = false;
    ChildProcess process;
    std::unique_ptr<ChildWatch> watch;
    QByteArray buffer;
    bool greeted = false; // its "ready" record has been read
    int answered = 0;
    std::shared_ptr<Pending> pending; // the request it answers now
    QTimer timeLimit;                 // of the pending request
    QTimer endWait;                   // once its output has ended
};

ProbeService::ProbeService() : m_home(std::make_unique<QObject>()) {
    m_thread.setObjectName(QStringLiteral("probe service"));
    m_home->moveToThread(&m_thread);
    m_thread.start();
}

ProbeService::~ProbeService() {
    // Each worker goes on the thread its watch and timers belong to, the dropped ones too.
    onServiceThread([this] {
        m_workers.clear();
        QCoreApplication::sendPostedEvents(m_home.get());
    });
    m_thread.quit();
    m_thread.wait();
}

void ProbeService::onServiceThread(const std::function<void()>& job) {
    if (QThread::currentThread() == &m_thread)
        job();
    else
        QMetaObject::invokeMethod(m_home.get(), job, Qt::BlockingQueuedConnection);
}

void ProbeService::warmUp(const QString& program) {
    QMetaObject::invokeMethod(
        m_home.get(),
        [this, program] {
            const bool ready =
                std::any_of(m_workers.cbegin(), m_workers.cend(), [&](const auto& worker) {
                    return worker->program == program && !worker->background && !worker->pending;
                });
            QString problem;
            if (!ready)
                startWorker(program, false, problem); // a failure is told by the first request
        },
        Qt::QueuedConnection);
}

void ProbeService::endIdleWorkers() {
    onServiceThread(
        [this] { std::erase_if(m_workers, [](const auto& worker) { return !worker->pending; }); });
}

void ProbeService::wakeWaiting() {
    // Under the lock, so that a caller between its look at the flag and its wait still hears it.
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_settled.notify_all();
}

ProbeAnswer ProbeService::ask(const QString& program, const ProbeRequest& request,
                              const QDeadlineTimer& deadline, const std::atomic_bool* stop) {
    const WireFieldList fields{{"kind", "describe"},
                               {"path", QFile::encodeName(request.path)},
                               {"text", request.withText ? "1" : "0"}};
    return ask(program, fields, false, deadline, stop);
}

ProbeAnswer ProbeService::ask(const QString& program, const WireFieldList& request, bool background,
                              const QDeadlineTimer& deadline, const std::atomic_bool* stop) {
    auto pending = std::make_shared<Pending>();
    pending->program = program;
    pending->request = request;
    pending->background = background;
    pending->deadline = deadline;
    QMetaObject::invokeMethod(
        m_home.get(), [this, pending] { begin(pending); }, Qt::QueuedConnection);

    std::unique_lock<std::mutex> lock(m_mutex);
    m_settled.wait(lock, [&] { return pending->settled || (stop && stop->load()); });
    if (pending->settled)
        return std::move(pending->answer);
    pending->settled = true;
    lock.unlock();
    // Its worker may be stuck in a call that never returns: it is ended, not waited for, yet
    // before the caller goes on, so that nothing of it runs by then.
    onServiceThread([this, &pending] { cancel(pending); });
    return answerOf(ProbeAnswer::Outcome::Stopped);
}

void ProbeService::settle(const std::shared_ptr<Pending>& pending, ProbeAnswer answer) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (pending->settled)
            return;
        pending->answer = std::move(answer);
        pending->settled = true;
    }
    m_settled.notify_all();
}

ProbeService::Worker* ProbeService::startWorker(const QString& program, bool background,
                                                QString& problem) {
    auto worker = std::make_unique<Worker>();
    worker->program = program;
    worker->background = background;
    if (const Outcome started =
            worker->process.start(program, {}, QString(), ChildProcess::Channels::Conversation);
        !started) {
        problem = started.reason();
        return nullptr;
    }
    if (background)
        applyNiceToProcess(worker->process.pid(), kBackgroundNice);
    Worker* const w = worker.get();
    w->watch = std::make_unique<ChildWatch>(w->process);
    QObject::connect(w->watch.get(), &ChildWatch::readable, m_home.get(), [this, w] { heard(w); });
    QObject::connect(w->watch.get(), &ChildWatch::ended, m_home.get(), [this, w] { ended(w); });
    w->timeLimit.setSingleShot(true);
    QObject::connect(&w->timeLimit, &QTimer::timeout, m_home.get(),
                     [this, w] { fail(w, answerOf(ProbeAnswer::Outcome::TimedOut)); });
    w->endWait.setSingleShot(true);
    QObject::connect(&w->endWait, &QTimer::timeout, m_home.get(), [this, w] {
        fail(w, answerOf(ProbeAnswer::Outcome::WorkerFailed, stoppedAnswering()));
    });
    m_workers.push_back(std::move(worker));
    return w;
}

void ProbeService::begin(const std::shared_ptr<Pending>& pending) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (pending->settled)
            return; // stopped before it began
    }
    Worker* worker = nullptr;
    for (;;) {
        const auto idle =
            std::find_if(m_workers.cbegin(), m_workers.cend(), [&](const auto& candidate) {
                return candidate->program == pending->program &&
                       candidate->background == pending->background && !candidate->pending;
            });
        worker = idle == m_workers.cend() ? nullptr : idle->get();
        // One that ended while it waited (its end not yet heard) would fail the request.
        if (!worker || !hasExited(worker->process))
            break;
        drop(worker);
    }
    if (!worker) {
        QString problem;
        worker = startWorker(pending->program, pending->background, problem);
        if (!worker) {
            settle(pending, answerOf(ProbeAnswer::Outcome::CannotStart, problem));
            return;
        }
    }
    worker->pending = pending;
    if (!worker->process.send(ProbeWire::encode(pending->request))) {
        failed(worker);
        return;
    }
    if (!pending->deadline.isForever())
        worker->timeLimit.start(static_cast<int>(std::clamp<qint64>(
            pending->deadline.remainingTime(), 0, std::numeric_limits<int>::max())));
}

void ProbeService::heard(Worker* worker) {
    worker->process.readAvailable(
        [worker](const QByteArray& chunk) { worker->buffer.append(chunk); }, kReadChunk,
        kLargestReply + 1);
    // A worker whose side closed with the request unanswered has ended or is about to.
    if (takeAnswers(worker) && worker->pending && worker->process.outputDescriptor() < 0)
        failed(worker);
}

void ProbeService::ended(Worker* worker) {
    // Whatever it wrote before it ended is still read.
    worker->process.readAvailable(
        [worker](const QByteArray& chunk) { worker->buffer.append(chunk); }, kReadChunk,
        kLargestReply + 1);
    if (!takeAnswers(worker))
        return;
    if (worker->pending)
        failed(worker);
    else
        drop(worker); // the next request starts a fresh one
}

bool ProbeService::takeAnswers(Worker* worker) {
    for (;;) {
        WireFieldList reply;
        const int taken = ProbeWire::takeRecord(worker->buffer, reply);
        if (taken < 0 || worker->buffer.size() > kLargestReply) {
            fail(worker, answerOf(ProbeAnswer::Outcome::WorkerFailed, garbled()));
            return false;
        }
        if (taken == 0)
            return true;
        if (!worker->greeted && !reply.isEmpty() && reply.front().first == "ready") {
            worker->greeted = true;
            continue;
        }
        if (!worker->pending) {
            drop(worker); // an answer nobody asked for: it is not to be trusted
            return false;
        }
        worker->timeLimit.stop();
        ProbeAnswer answer = answerOf(ProbeAnswer::Outcome::Answered);
        answer.record = probeRecordFrom(reply);
        answer.reply = std::move(reply);
        settle(std::exchange(worker->pending, nullptr), std::move(answer));
        if (++worker->answered >= kRequestsPerWorker) {
            drop(worker);
            return false;
        }
    }
}

void ProbeService::failed(Worker* worker) {
    if (worker->process.hasEnded())
        fail(worker, answerOf(ProbeAnswer::Outcome::WorkerFailed, worker->process.howItEnded()));
    else if (!worker->endWait.isActive()) {
        worker->endWait.start(kEndWaitMs);
    }
}

void ProbeService::cancel(const std::shared_ptr<Pending>& pending) {
    const auto found = std::find_if(m_workers.cbegin(), m_workers.cend(),
                                    [&](const auto& worker) { return worker->pending == pending; });
    if (found != m_workers.cend())
        drop(found->get());
}

void ProbeService::fail(Worker* worker, ProbeAnswer answer) {
    const std::shared_ptr<Pending> pending = worker->pending;
    // Ended before the caller hears of it, so that nothing of it runs by then.
    drop(worker);
    if (pending)
        settle(pending, std::move(answer));
}

void ProbeService::drop(Worker* worker) {
    const auto found = std::find_if(m_workers.begin(), m_workers.end(),
                                    [&](const auto& w) { return w.get() == worker; });
    if (found == m_workers.end())
        return;
    std::shared_ptr<Worker> gone(std::move(*found));
    m_workers.erase(found);
    // It is ended now; the object goes once the signal that may have brought us here returns.
    gone->watch->disconnect(m_home.get());
    gone->watch->stop();
    gone->timeLimit.stop();
    gone->endWait.stop();
    gone->process.end();
    QMetaObject::invokeMethod(
        m_home.get(), [gone] {}, Qt::QueuedConnection);
}
