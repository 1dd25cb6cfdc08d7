#include "probe/ProbeService.h"

#include "base/NumberedError.h"
#include "platform/PipedWorker.h"
#include "platform/ProcessPriority.h"
#include "probe/ProbeWire.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <future>

namespace {

// How often a waiting request looks at its stop flag.
constexpr int kStopSliceMs = 20;
// Far more than any description; a worker that sends more is not to be trusted.
constexpr qsizetype kLargestReply = 16 * 1024 * 1024;

// A background worker gives way to everything else of the user's.
constexpr int kBackgroundNice = 19;

QString garbled() {
    return QCoreApplication::translate("ProbeService", "its answer was garbled");
}

} // namespace

struct ProbeService::Worker {
    QString program;
    std::unique_ptr<PipedWorker> process;
    QByteArray buffer;
    bool greeted = false; // its "ready" record has been read
    int answered = 0;
    bool background = false;
};

ProbeService::ProbeService() : m_startingThread([this] { startingLoop(); }) {}

ProbeService::~ProbeService() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.clear();
        m_quit = true;
    }
    m_jobsChanged.notify_all();
    m_startingThread.join();
}

void ProbeService::startingLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_jobsChanged.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

void ProbeService::onStartingThread(const std::function<void()>& job) {
    if (std::this_thread::get_id() == m_startingThread.get_id()) {
        job();
        return;
    }
    std::promise<void> done;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back([&job, &done] {
            job();
            done.set_value();
        });
    }
    m_jobsChanged.notify_all();
    done.get_future().wait();
}

void ProbeService::warmUp(const QString& program) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back([this, program] {
            auto worker = std::make_unique<Worker>();
            worker->program = program;
            try {
                worker->process = PipedWorker::start(program);
            } catch (const NumberedError&) {
                return; // the first request tries again and says why
            }
            giveBack(std::move(worker));
        });
    }
    m_jobsChanged.notify_all();
}

std::unique_ptr<ProbeService::Worker> ProbeService::takeIdle(const QString& program,
                                                             bool background) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find_if(m_idle.begin(), m_idle.end(), [&](const auto& worker) {
        return worker->program == program && worker->background == background;
    });
    if (found == m_idle.end())
        return nullptr;
    std::unique_ptr<Worker> worker = std::move(*found);
    m_idle.erase(found);
    return worker;
}

void ProbeService::giveBack(std::unique_ptr<Worker> worker) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_quit)
        return;
    m_idle.push_back(std::move(worker));
}

void ProbeService::endIdleWorkers() {
    std::vector<std::unique_ptr<Worker>> ended;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ended.swap(m_idle);
    }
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
    ProbeAnswer answer;
    std::unique_ptr<Worker> worker = takeIdle(program, background);
    if (!worker) {
        // After any warm-up still queued there, which may leave a worker for this request.
        onStartingThread([&] {
            worker = takeIdle(program, background);
            if (worker)
                return;
            worker = std::make_unique<Worker>();
            worker->program = program;
            worker->background = background;
            try {
                worker->process = PipedWorker::start(program);
                if (background)
                    applyNiceToProcess(worker->process->pid(), kBackgroundNice);
            } catch (const NumberedError& error) {
                answer.problem = error.description();
            }
        });
        if (!worker->process) {
            answer.outcome = ProbeAnswer::Outcome::CannotStart;
            return answer;
        }
    }

    PipedWorker& process = *worker->process;
    if (!process.send(ProbeWire::encode(request))) {
        answer.outcome = ProbeAnswer::Outcome::WorkerFailed;
        answer.problem = process.howItEnded();
        return answer;
    }
    bool closed = false;
    for (;;) {
        WireFieldList reply;
        const int taken = ProbeWire::takeRecord(worker->buffer, reply);
        if (taken < 0 || worker->buffer.size() > kLargestReply) {
            answer.outcome = ProbeAnswer::Outcome::WorkerFailed;
            answer.problem = garbled();
            return answer; // the worker goes with this answer
        }
        if (taken > 0 && !worker->greeted && !reply.isEmpty() && reply.front().first == "ready") {
            worker->greeted = true;
            continue;
        }
        if (taken > 0) {
            answer.outcome = ProbeAnswer::Outcome::Answered;
            answer.record = probeRecordFrom(reply);
            answer.reply = std::move(reply);
            if (++worker->answered < kRequestsPerWorker)
                giveBack(std::move(worker));
            return answer;
        }
        if (closed) {
            answer.outcome = ProbeAnswer::Outcome::WorkerFailed;
            answer.problem = process.howItEnded();
            return answer;
        }
        if (stop && stop->load()) {
            answer.outcome = ProbeAnswer::Outcome::Stopped;
            return answer;
        }
        if (deadline.hasExpired()) {
            answer.outcome = ProbeAnswer::Outcome::TimedOut;
            return answer;
        }
        const qint64 remaining = deadline.isForever() ? 1000 : deadline.remainingTime();
        const int longest = stop ? kStopSliceMs : 1000;
        const int slice = static_cast<int>(std::min<qint64>(longest, remaining));
        switch (process.waitForData(slice)) {
        case PipedWorker::Wait::Data:
            closed = !process.receive(worker->buffer);
            break;
        case PipedWorker::Wait::Ended:
            // Whatever it wrote before it ended is still read.
            process.receive(worker->buffer);
            closed = true;
            break;
        case PipedWorker::Wait::Quiet:
            break;
        }
    }
}
