#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Notices Ctrl+C (SIGINT), SIGTERM and a closed terminal (SIGHUP), and passes Ctrl+Z
// (SIGTSTP) and going on (SIGCONT) to the children's process groups. The signal handler only
// writes a byte; the watcher's handler runs when the event loop (or the runner) next lets
// events through, so it may do what the progress window's confirmed Abort does.
class InterruptWatcher : public QObject {
  public:
    InterruptWatcher();
    ~InterruptWatcher() override;

    bool interrupted() const { return m_signal != 0; }
    // The first signal that came, 0 before any.
    int signal() const { return m_signal; }
    // Called at each signal from now on (empty: none).
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

  private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
    int m_signal = 0;
    std::function<void()> m_handler;
};
