#include "support/FakeUserManager.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QFile>

namespace {

const QString kConnection = QStringLiteral("fake-user-manager");

QString commandOf(uint pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QStringLiteral("gone");
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

QString describe(const QList<UnitProperty>& properties) {
    QStringList parts;
    for (const UnitProperty& p : properties) {
        QString value;
        const QVariant v = p.value.variant();
        if (p.name == QStringLiteral("PIDs")) {
            QStringList commands;
            for (const uint pid : qdbus_cast<QList<uint>>(v))
                commands.append(commandOf(pid));
            value = commands.join(u',');
        } else {
            value = v.toString();
        }
        parts.append(p.name + u'=' + value);
    }
    return parts.join(u' ');
}

} // namespace

FakeUserManager::FakeUserManager() {
    registerSystemdUnitTypes();
    // Reachable by a test's helper that runs as another user.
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
    file.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
        return;
    const QString address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    QDBusConnection bus = QDBusConnection::connectToBus(address, kConnection);
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.freedesktop.systemd1")) ||
        !bus.registerObject(QStringLiteral("/org/freedesktop/systemd1"), this,
                            QDBusConnection::ExportAllSlots))
        return;
    m_address = address;
}

FakeUserManager::~FakeUserManager() {
    QDBusConnection::disconnectFromBus(kConnection);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
}

QDBusObjectPath FakeUserManager::StartTransientUnit(const QString& name, const QString& mode,
                                                    const QList<UnitProperty>& properties,
                                                    const QList<AuxUnit>& aux) {
    calls.append(QStringLiteral("StartTransientUnit %1 %2 %3 aux=%4")
                     .arg(name, mode, describe(properties))
                     .arg(aux.size()));
    if (refuse) {
        sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                       QStringLiteral("Access denied"));
        return {};
    }
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1"));
}

void FakeUserManager::SetUnitProperties(const QString& name, bool runtime,
                                        const QList<UnitProperty>& properties) {
    calls.append(QStringLiteral("SetUnitProperties %1 %2 %3")
                     .arg(name, runtime ? QStringLiteral("true") : QStringLiteral("false"),
                          describe(properties)));
    if (refuse)
        sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                       QStringLiteral("Access denied"));
}
