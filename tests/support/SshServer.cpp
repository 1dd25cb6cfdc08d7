/*
 * Runs an sshd on loopback and hands out ssh logins to it, with one port for each PATH given to
 * the constructor. start() makes keys, picks ports, writes both configurations into the folder,
 * launches sshd and then logs in to each host until it answers. One index ties a host name, its
 * port and its PATH together. processes() walks the process table down from sshd, and stop()
 * relies on that walk, so sessions are killed while sshd still exists. The folder itself must
 * exist before start().
 */
#include "support/SshServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// sshd re-executes itself and insists on being started by an absolute path.
constexpr char kSshd[] = "/usr/sbin/sshd";

// A port nobody listens on now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // sin_port stays 0, so bind() picks a free port and getsockname() reads back which one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A program that cannot start, crashes, exits nonzero or runs longer than 30 seconds counts as
// failed.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Every process's parent, from /proc.
QMap<pid_t, QPair<pid_t, QString>> processTable() {
    QMap<pid_t, QPair<pid_t, QString>> table;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = entry.toInt(&ok);
        // Skips entries such as "self" or "net", which are not processes.
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may have ended since the folder was listed.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The name may itself hold spaces and parentheses, so it spans from the first '(' to the
        // last ')'.
        const qsizetype open = text.indexOf('(');
        const qsizetype close = text.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        // Skips ") " so that the state comes first and the parent second: "812 (sshd) S 790" gives
        // "S" and "790", stored as 812 -> {790, "sshd"}.
        const QList<QByteArray> rest = text.mid(close + 2).split(' ');
        if (rest.size() < 2)
            continue;
        table.insert(pid, {static_cast<pid_t>(rest.at(1).toInt()),
                           QString::fromUtf8(text.mid(open + 1, close - open - 1))});
    }
    return table;
}

} // namespace

SshServer::SshServer(const QString& folder, const QStringList& paths)
    : m_folder(folder), m_paths(paths) {}

SshServer::~SshServer() {
    stop();
}

QString SshServer::hostName(int index) {
    return QStringLiteral("host") + QChar(u'A' + index);
}

QString SshServer::login(int index) const {
    return QStringLiteral("ssh -F %1/ssh_config %2").arg(m_folder, hostName(index));
}

bool SshServer::start() {
    if (!QFile::exists(QString::fromLatin1(kSshd))) {
        m_problem = QStringLiteral("%1 is missing (Debian package openssh-server)").arg(kSshd);
        return false;
    }
    // The privilege separation folder, which only root can make.
    if (!QDir().mkpath(QStringLiteral("/run/sshd"))) {
        m_problem = QStringLiteral("/run/sshd cannot be made (no privileges)");
        return false;
    }
    for (const char* key : {"host_key", "user_key"}) {
        const QString path = m_folder + u'/' + QLatin1String(key);
        // ssh-keygen asks before overwriting a key, so leftovers of an earlier start go first.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".pub"));
        if (!run(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                  QStringLiteral("-N"), QString(), QStringLiteral("-f"), path})) {
            m_problem = QStringLiteral("ssh-keygen failed");
            return false;
        }
    }
    // QFile::copy() does not overwrite an existing file.
    QFile::remove(m_folder + QStringLiteral("/authorized_keys"));
    QFile::copy(m_folder + QStringLiteral("/user_key.pub"),
                m_folder + QStringLiteral("/authorized_keys"));

    // A repeated start() would otherwise append behind the old ports, and m_ports.at(i) would name
    // a stale one.
    m_ports.clear();
    QByteArray server;
    QByteArray client;
    for (int i = 0; i < m_paths.size(); ++i) {
        m_ports.append(freePort());
        server += "Port " + QByteArray::number(m_ports.last()) + '\n';
        // BatchMode makes ssh fail instead of prompting, which would stall the login loop below.
        // The host key is new at each start, so none is remembered.
        client += "Host " + hostName(i).toUtf8() + "\n  HostName 127.0.0.1\n  Port " +
                  QByteArray::number(m_ports.last()) + "\n  IdentityFile " + m_folder.toUtf8() +
                  "/user_key\n  IdentitiesOnly yes\n  StrictHostKeyChecking no\n"
                  "  UserKnownHostsFile /dev/null\n  LogLevel ERROR\n  BatchMode yes\n"
                  "  ConnectTimeout 5\n";
    }
    // These global settings must come before the Match blocks, because whatever follows a Match
    // line belongs to that block.
    server += "ListenAddress 127.0.0.1\nHostKey " + m_folder.toUtf8() +
              "/host_key\nAuthorizedKeysFile " + m_folder.toUtf8() +
              "/authorized_keys\nPidFile none\nStrictModes no\nUsePAM no\n"
              "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
              "PermitRootLogin prohibit-password\n";
    // The logins are this test's user on this machine: its home, folders and sanitizer options.
    QByteArray inherited;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS",
                             "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (environment.contains(QLatin1String(name)))
            inherited += ' ' + QByteArray(name) + "=\"" +
                         environment.value(QLatin1String(name)).toUtf8() + '"';
    // The port a login arrives on selects its PATH: with ports 40001 and 40002 and paths "/a" and
    // "/b", a login on 40002 gets PATH="/b".
    for (int i = 0; i < m_paths.size(); ++i)
        server += "Match LocalPort " + QByteArray::number(m_ports.at(i)) + "\n  SetEnv PATH=\"" +
                  m_paths.at(i).toUtf8() + '"' + inherited + '\n';
    if (!write(m_folder + QStringLiteral("/sshd_config"), server) ||
        !write(m_folder + QStringLiteral("/ssh_config"), client)) {
        m_problem = QStringLiteral("the configuration cannot be written");
        return false;
    }

    // With -e sshd logs to standard error; merging the channels lets readAll() put that log into
    // m_problem.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // -D keeps sshd in the foreground, so m_server's process id stays that of the listener, which
    // processes() and stop() need.
    m_server.start(QString::fromLatin1(kSshd),
                   {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                    m_folder + QStringLiteral("/sshd_config")});
    if (!m_server.waitForStarted()) {
        m_problem = QStringLiteral("sshd could not be started");
        return false;
    }
    // One limit of 20 seconds shared by all hosts, looked at only after a failed login.
    const QDeadlineTimer deadline(20000);
    for (int i = 0; i < m_paths.size(); ++i) {
        // A started process may not be listening yet, so only a login that runs "true" proves the
        // host ready.
        while (!run(QStringLiteral("ssh"),
                    {QStringLiteral("-F"), m_folder + QStringLiteral("/ssh_config"), hostName(i),
                     QStringLiteral("true")})) {
            if (m_server.state() == QProcess::NotRunning || deadline.hasExpired()) {
                m_problem = QStringLiteral("sshd takes no logins: ") +
                            QString::fromUtf8(m_server.readAll());
                stop();
                return false;
            }
            QThread::msleep(100);
        }
    }
    return true;
}

QList<QPair<pid_t, QString>> SshServer::processes() const {
    QList<QPair<pid_t, QString>> found;
    if (m_server.state() == QProcess::NotRunning)
        return found;
    const QMap<pid_t, QPair<pid_t, QString>> table = processTable();
    // Breadth-first over one snapshot: with sshd 700, its child 710 and grandchild 720, the result
    // is 710, 720. sshd itself is not listed.
    QList<pid_t> parents = {static_cast<pid_t>(m_server.processId())};
    while (!parents.isEmpty()) {
        const pid_t parent = parents.takeFirst();
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (it.value().first == parent) {
                found.append({it.key(), it.value().second});
                parents.append(it.key());
            }
        }
    }
    return found;
}

void SshServer::stop() {
    // Also guards the kill() below: processId() is 0 without a process, and kill(0, ...) signals
    // the caller's own process group.
    if (m_server.state() == QProcess::NotRunning)
        return;
    // Sessions outlive the listener: each is ended first, with what it runs.
    ::kill(static_cast<pid_t>(m_server.processId()), SIGSTOP);
    // The stopped listener cannot fork new sessions while this list is worked through.
    for (const auto& process : processes())
        ::kill(process.first, SIGKILL);
    // SIGKILL ends a stopped process too, and waiting reaps it, so a later stop() returns at once.
    m_server.kill();
    m_server.waitForFinished();
}
