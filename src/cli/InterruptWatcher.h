#pragma once

#include <QObject>

class QSocketNotifier;

// Turns Ctrl+C (SIGINT), SIGTERM and a closed terminal (SIGHUP) into what the progress window's
// confirmed Abort does: the running encoder ends and the batch stops after the current file. The
// signal handler only writes a byte; the flags are set when the runner next lets events through.
class InterruptWatcher : public QObject {
  public:
    InterruptWatcher();
    ~InterruptWatcher() override;

    bool interrupted() const { return m_interrupted; }

  private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
    bool m_interrupted = false;
};
