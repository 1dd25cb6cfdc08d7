#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

// The one way this program starts another (the encoder, the probe worker, the preview's
// encoder, ssh), never through a shell: each argument stays one argument. The child leads a
// process group of its own (an abort ends all of it; a terminal's Ctrl+C reaches only this
// program) and is killed when the thread that started it ends, so it never outlives a killed
// program. The object owns the child from its start to its reaping; destroying it while the
// child runs ends the whole group.
class ChildProcess {
  public:
    using ChunkSink = std::function<void(const QByteArray&)>;

    enum class Channels {
        // Standard output and standard error flow into one pipe; standard input is /dev/null.
        MergedOutput,
        // Standard input and output are one local socket, so that writing to a child that has
        // died fails instead of raising SIGPIPE; standard error is this program's own, and no
        // other descriptor of this program reaches the child.
        Conversation,
    };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with arguments (each one argument, never split) in workingFolder (empty:
    // this program's). Fails when the pipe cannot be made or set up or the program cannot be
    // started, saying what the system said.
    Outcome start(const QString& program, const QStringList& arguments,
                  const QString& workingFolder, Channels channels = Channels::MergedOutput);

    // The child's process id, which is also its process group id.
    pid_t pid() const { return m_pid; }

    // For an event loop's watch: the pipe or socket its output comes through (readable when
    // output waits or has ended), -1 once it has ended; and the descriptor that turns readable
    // when the child ends, -1 when the system offers none or the child is reaped.
    int outputDescriptor() const { return m_endOfOutput ? -1 : m_readFd; }
    int endDescriptor() const { return m_reaped ? -1 : m_pidFd; }

    // Hands on what the pipe or socket holds now, in chunks of at most chunkSize bytes, stopping
    // after limit bytes so that a child that never stops writing cannot hold the caller.
    void readAvailable(const ChunkSink& sink, qsizetype chunkSize, qsizetype limit);

    // Conversation only: writes bytes whole; false when the child no longer reads.
    bool send(const QByteArray& bytes);

    // Whether the child has ended; reaps it the first time it is seen ended.
    bool hasEnded();

    // Sends signal to the child's group, which may catch it and end in its own time.
    void sendSignal(int signal);
    // Ends every process of the child's group at once.
    void killGroup();
    // Ends the group and reaps the child, waiting a moment at most: one stuck in the kernel
    // longer is reaped by a thread of its own whenever it lets go.
    void end();
    // Sends signal to the group of every child of this process that has not been reaped yet.
    static void signalEveryGroup(int signal);

    // Ended by itself with exit status 0 (and was not killed by killGroup).
    bool exitedNormally() const;
    // Once reaped: the exit status when it ended by itself (else -1), and the signal that ended
    // it (else 0).
    int exitCode() const;
    int endSignal() const;
    // Once reaped, how it ended, for a message: "signal 11 (Segmentation fault)", "exit
    // status 1".
    QString howItEnded() const;

  private:
    static constexpr qsizetype kReadSize = 64 * 1024;
    static constexpr int kPipeSize = 1024 * 1024;

    void closePipe();
    void closePidFd();
    // Waits at most timeoutMs for the child's end, reaping it.
    bool reapWithin(int timeoutMs);

    pid_t m_pid = -1;
    int m_readFd = -1;
    int m_pidFd = -1;
    bool m_reaped = false;
    bool m_killed = false;
    bool m_endOfOutput = false;
    int m_status = 0;
    QByteArray m_buffer;
};
