#pragma once

#include <QObject>

// Tells the window's thread when a run on it starts or ends, so that what depends on
// PipedRun::isRunning() follows it without polling.
class RunStateSignal : public QObject {
    Q_OBJECT
  public:
    static RunStateSignal& instance();
    // Emits changed() on the window's thread; runs on other threads are not its concern.
    static void notify();

  Q_SIGNALS:
    void changed();

  private:
    RunStateSignal() = default;
};
