#pragma once

#include "probe/ProbeSettings.h"
#include "probe/VideoInfo.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <atomic>

// Probes a list of files several at a time on worker threads and hands the answers back on the
// owner's thread in the list's order, each as soon as it and every file before it is known.
// At most a few lists' worth of answers wait for an earlier one, so a long list takes little
// memory whatever order the answers come in.
class ProbeQueue : public QObject {
    Q_OBJECT

  public:
    // settings: what each probe runs with. parallel: probes at once; 0 picks one per core for a
    // long list and fewer for a short one, since each probe at once needs a probe worker of its
    // own.
    explicit ProbeQueue(const ProbeSettings& settings, int parallel = 0, QObject* parent = nullptr);
    // Stops what still runs and waits for it to end.
    ~ProbeQueue() override;

    // Starts probing paths. A queue probes one list in its life.
    void start(const QStringList& paths);
    // No further answer is handed on: running probes are ended, waiting ones never start.
    // finished(true) follows at once.
    void stop();

    const QStringList& paths() const { return m_paths; }
    qsizetype total() const { return m_paths.size(); }
    qsizetype handed() const { return m_handed; }
    qsizetype answered() const { return m_answered; }
    bool isFinished() const { return m_finished; }
    int parallel() const { return m_parallel; }

    // Probes at once on this machine: one per core, at least one.
    static int defaultParallel();

  Q_SIGNALS:
    // The answer for paths[index]; indexes come in order, each once.
    void probed(qsizetype index, const VideoInfoPtr& info);
    // Answers arrived so far (in any order) out of total.
    void progressed(qsizetype answered, qsizetype total);
    // Every answer handed on, or stopped.
    void finished(bool stopped);

  private:
    void launchMore();
    void take(qsizetype index, const VideoInfoPtr& info);

    int m_parallel;
    bool m_pickParallel;
    QThreadPool m_pool;
    QStringList m_paths;
    ProbeSettings m_settings;
    std::atomic_bool m_stop{false};
    QMap<qsizetype, VideoInfoPtr> m_early; // answers waiting for an earlier one
    qsizetype m_next = 0;                  // next path to launch
    qsizetype m_handed = 0;                // answers handed on
    qsizetype m_answered = 0;
    bool m_finished = false;
};
