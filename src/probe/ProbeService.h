#pragma once

#include "probe/ProbeRecord.h"

#include <QDeadlineTimer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PipedWorker;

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
// and the next request starts a fresh one. Workers are started on a thread of the service's
// own, since they die with the thread that started them. One per front end, handed to the probes.
class ProbeService {
  public:
    ProbeService();
    ~ProbeService();
    ProbeService(const ProbeService&) = delete;
    ProbeService& operator=(const ProbeService&) = delete;

    // Starts a worker of program in the background, so that the first request finds it loaded.
    void warmUp(const QString& program);
    // Asks a worker of program; blocks until the answer, the deadline or *stop. Any thread.
    ProbeAnswer ask(const QString& program, const ProbeRequest& request,
                    const QDeadlineTimer& deadline, const std::atomic_bool* stop = nullptr);
    // Asks with a request of any kind (the worker's fields). A background request is answered
    // by workers of the lowest priority that answer nothing else, so that it never slows the
    // others.
    ProbeAnswer ask(const QString& program, const WireFieldList& request, bool background,
                    const QDeadlineTimer& deadline, const std::atomic_bool* stop = nullptr);
    // Ends the workers that wait for a request (their next requests start new ones).
    void endIdleWorkers();
    // Requests answered by one worker before it is replaced, so that no worker grows for ever.
    static constexpr int kRequestsPerWorker = 5000;

  private:
    struct Worker;
    std::unique_ptr<Worker> takeIdle(const QString& program, bool background);
    void giveBack(std::unique_ptr<Worker> worker);
    // Runs job on the starting thread and waits for it.
    void onStartingThread(const std::function<void()>& job);
    void startingLoop();

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Worker>> m_idle;
    std::condition_variable m_jobsChanged;
    std::deque<std::function<void()>> m_jobs;
    bool m_quit = false;
    std::thread m_startingThread;
};
