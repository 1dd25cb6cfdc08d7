#pragma once

#include <QObject>

// A wait on the window's thread that lets window events run meanwhile (a probe asked there):
// nothing may start a batch or close the window inside it. Marks it for the object's life.
class WindowWait {
  public:
    WindowWait();
    ~WindowWait();
    WindowWait(const WindowWait&) = delete;
    WindowWait& operator=(const WindowWait&) = delete;

    // Whether such a wait is in progress.
    static bool active();
};

// Tells when a wait on the window's thread starts or ends, so that what depends on it follows
// without polling.
class WindowWaitSignal : public QObject {
    Q_OBJECT
  public:
    static WindowWaitSignal& instance();

  Q_SIGNALS:
    void changed();

  private:
    WindowWaitSignal() = default;
};
