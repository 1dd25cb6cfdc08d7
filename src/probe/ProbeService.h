#pragma once

#include "probe/ProbeRecord.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A probe request: the file, and whether FFmpeg's description of it is wanted.
struct ProbeRequest {
    QString path;
    bool withText = true;
};

struct ProbeAnswer {
    enum class Outcome {
        Answered,     // record holds the worker's answer
        TimedOut,     // no answer within the time limit: the worker was ended
        Stopped,      // the caller's stop flag turned: the worker was ended
        WorkerFailed, // the worker died or garbled its answer (problem says how)
        CannotStart,  // the worker could not be started (problem says why)
    };
    Outcome outcome = Outcome::CannotStart;
    ProbeRecord record;
    WireFieldList reply; // the worker's fields as they came
    QString problem;
};

// The probe workers of this process: each answers one request at a time, so requests made at
// once from several threads each get a worker of their own; a worker that answered waits for
// the next request. A worker that crashes, hangs past the time limit or is stopped is ended,
// and the next request starts a fresh one. The workers live on a thread of the service's own,
// whose event loop hears their answers and their ends as they come; they die with that thread.
// One per front end, handed to the probes.
class ProbeService {
  public:
    ProbeService();
    ~ProbeService();
    ProbeService(const ProbeService&) = delete;
    ProbeService& operator=(const ProbeService&) = delete;

    // Starts a worker of program in the background, so that the first request finds it loaded.
    void warmUp(const QString& program);
    // Asks a worker of program; blocks until the answer, the deadline or *stop (any thread but
    // the service's). Whoever turns a stop flag calls wakeWaiting() after it.
    ProbeAnswer ask(const QString& program, const ProbeRequest& request,
                    const QDeadlineTimer& deadline, const std::atomic_bool* stop = nullptr);
    // Asks with a request of any kind (the worker's fields). A background request is answered
    // by workers of the lowest priority that answer nothing else, so that it never slows the
    // others.
    ProbeAnswer ask(const QString& program, const WireFieldList& request, bool background,
                    const QDeadlineTimer& deadline, const std::atomic_bool* stop = nullptr);
    // Has the requests that wait look at their stop flags again.
    void wakeWaiting();
    // Ends the workers that wait for a request (their next requests start new ones).
    void endIdleWorkers();
    // Requests answered by one worker before it is replaced, so that no worker grows for ever.
    static constexpr int kRequestsPerWorker = 5000;

  private:
    struct Worker;
    struct Pending;

    // On the service's thread.
    void begin(const std::shared_ptr<Pending>& pending);
    Worker* startWorker(const QString& program, bool background, QString& problem);
    void heard(Worker* worker);
    void ended(Worker* worker);
    // Takes the records that arrived; false when the worker went with them.
    bool takeAnswers(Worker* worker);
    void failed(Worker* worker);
    // Ends worker, then gives its request (if any) answer.
    void fail(Worker* worker, ProbeAnswer answer);
    void settle(const std::shared_ptr<Pending>& pending, ProbeAnswer answer);
    void drop(Worker* worker);
    void cancel(const std::shared_ptr<Pending>& pending);
    // Runs job on the service's thread and waits for it.
    void onServiceThread(const std::function<void()>& job);

    QThread m_thread;
    std::unique_ptr<QObject> m_home;                // lives on m_thread, the context of its jobs
    std::vector<std::unique_ptr<Worker>> m_workers; // m_thread's alone

    std::mutex m_mutex; // guards each Pending's outcome
    std::condition_variable m_settled;
};
