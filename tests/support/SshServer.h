#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A real OpenSSH server of the test's own on 127.0.0.1: host and user keys made for it, no
// password, one port per "host" (hostA, hostB, ...), each login with its own PATH and the test's
// home and folders (the same user on the same machine). Logins go through `ssh -F clientConfig()
// hostX`.
class SshServer {
  public:
    // paths: the PATH of each host's logins, in the order hostA, hostB, ...
    SshServer(const QString& folder, const QStringList& paths);
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    // Starts the server and waits until every host takes logins; false, with problem() telling
    // why, when it cannot (openssh-server missing, no privileges).
    bool start();
    const QString& problem() const { return m_problem; }

    // Ends the server and every process under it, as if the machine went away.
    void stop();

    // GNU Parallel's sshlogin for host index (0: hostA).
    QString login(int index) const;
    static QString hostName(int index);
    // Processes under the server (sessions and what they run), by pid and command name.
    QList<QPair<pid_t, QString>> processes() const;

  private:
    QString m_folder;
    QStringList m_paths;
    QList<int> m_ports;
    QProcess m_server;
    QString m_problem;
};
