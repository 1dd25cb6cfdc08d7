/*
 * Answers the systemd manager's unit calls on a private bus and turns each into a line of text
 * that a test can compare. Both calls are recorded first and refused afterwards if the test set
 * refuse, so refused calls appear in the list too. Process ids differ from run to run, so
 * describe() replaces them with command names.
 */
#include "support/FakeUserManager.h"

#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QFile>

namespace {

const QString kConnection = QStringLiteral("fake-user-manager");

QString commandOf(uint pid) {
    // The kernel ends this file with a newline, hence the trimming, and cuts names to 15
    // characters. A process that has already exited has no such file and shows as "gone".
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
            // The list arrives as a still encoded D-Bus argument, which toString() could not
            // render; qdbus_cast decodes it.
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

FakeUserManager::FakeUserManager(const PrivateBus& bus) {
    // QtDBus must know the unit types before it can export slots that take them, so this precedes
    // registerObject.
    registerSystemdUnitTypes();
    if (bus.address().isEmpty())
        return;
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), kConnection);
    m_serving = connection.isConnected() &&
                connection.registerService(QStringLiteral("org.freedesktop.systemd1")) &&
                connection.registerObject(QStringLiteral("/org/freedesktop/systemd1"), this,
                                          QDBusConnection::ExportAllSlots);
}

FakeUserManager::~FakeUserManager() {
    QDBusConnection::disconnectFromBus(kConnection);
}

QDBusObjectPath FakeUserManager::StartTransientUnit(const QString& name, const QString& mode,
                                                    const QList<UnitProperty>& properties,
                                                    const QList<AuxUnit>& aux) {
    // A call might be recorded as "StartTransientUnit a.scope fail PIDs=encode CPUWeight=50
    // aux=0". The auxiliary units are only counted.
    calls.append(QStringLiteral("StartTransientUnit %1 %2 %3 aux=%4")
                     .arg(name, mode, describe(properties))
                     .arg(aux.size()));
    if (refuse) {
        // Once an error reply is sent, QtDBus discards the slot's return value, so the empty path
        // below does not reach the caller.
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
    // Without a refusal the caller gets an empty reply, which signals success.
    if (refuse)
        sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                       QStringLiteral("Access denied"));
}
