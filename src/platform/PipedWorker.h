#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <sys/types.h>

// A long-lived helper program that takes requests on its standard input and answers on its
// standard output, both one local socket, so that writing to a helper that has died fails
// instead of raising SIGPIPE. Its standard error is the program's own. It runs in a process
// group of its own (a terminal's Ctrl+C does not reach it) and dies with the thread that
// started it: start helpers from a thread that lives as long as they are wanted.
class PipedWorker {
  public:
    // Starts program without arguments. Throws NumberedError 2001 (socket) or 2003 (start), each
    // with errno.
    static std::unique_ptr<PipedWorker> start(const QString& program);
    // Ends the helper at once and reaps it.
    ~PipedWorker();
    PipedWorker(const PipedWorker&) = delete;
    PipedWorker& operator=(const PipedWorker&) = delete;

    pid_t pid() const { return m_pid; }

    // Writes bytes whole; false when the helper no longer reads.
    bool send(const QByteArray& bytes);

    enum class Wait { Data, Ended, Quiet };
    // Sleeps until an answer arrives, the helper ends or timeoutMs pass.
    Wait waitForData(int timeoutMs);
    // Appends what has arrived to buffer; false once the helper has closed its side.
    bool receive(QByteArray& buffer);

    // Ends the helper at once (it may be stuck in a call that never returns) and reaps it.
    void kill();
    // Once the helper has ended by itself: how, for a message ("signal 11 (Segmentation
    // fault)", "exit status 1"). Reaps it; waits at most a moment.
    QString howItEnded();

  private:
    PipedWorker(pid_t pid, int socket);
    bool reap(int timeoutMs);

    pid_t m_pid;
    int m_socket;
    int m_pidFd = -1;
    bool m_reaped = false;
    int m_status = 0;
};
