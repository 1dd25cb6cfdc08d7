/*
 * Writes a bus configuration into a temporary folder, starts dbus-daemon on it and keeps the
 * address it prints. Any step that fails returns early and leaves the address empty. The
 * destructor stops the daemon before the members, and with them the folder, are destroyed.
 */
#include "support/PrivateBus.h"

#include <QFile>

PrivateBus::PrivateBus() {
    // A temporary folder is open to its owner only; other users need these rights to reach the
    // socket inside.
    QFile::setPermissions(m_folder.path(), QFile::permissions(m_folder.path()) |
                                               QFileDevice::ExeOther | QFileDevice::ReadOther |
                                               QFileDevice::ExeGroup | QFileDevice::ReadGroup);
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:path=" +
        QFile::encodeName(m_folder.filePath(QStringLiteral("bus"))) +
        "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
        "<allow own=\"*\"/><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
        "</policy></busconfig>\n");
    // Closing flushes the text to disk before the daemon reads it.
    file.close();
    // --nofork keeps the daemon as the direct child, so terminate() reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
        return;
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    m_daemon.waitForFinished();
}
