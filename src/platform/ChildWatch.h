#pragma once

#include <QObject>
#include <QTimer>

class ChildProcess;
class QSocketNotifier;

// Watches a started ChildProcess from the event loop, never waiting for it: readable() while its
// output waits to be read (again after a read that left some behind), ended() once the child has
// ended and been reaped. Receivers of readable() read at once (ChildProcess::readAvailable), and
// after ended() read what is left. Where the system gives no descriptor for a child's end, a
// timer looks for it.
class ChildWatch : public QObject {
    Q_OBJECT

  public:
    // child must outlive the watch.
    explicit ChildWatch(ChildProcess& child, QObject* parent = nullptr);

    // Looks now whether the child has ended; ended() follows when it has.
    void checkEnd();
    // Watches no more, so that the child may be ended and reaped by its owner at once.
    void stop();
    bool hasEnded() const { return m_ended; }

  Q_SIGNALS:
    void readable();
    void ended();

  private:
    void onReadable();
    static void close(QSocketNotifier*& notifier);

    ChildProcess& m_child;
    QSocketNotifier* m_output = nullptr;
    QSocketNotifier* m_end = nullptr;
    QTimer m_endLook;
    bool m_ended = false;
};
