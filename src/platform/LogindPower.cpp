/*
 * Talks to logind over the system bus. One call asks for a power action; the lock keeps an
 * inhibitor as a file descriptor, in force until that descriptor closes. Both do nothing when the
 * bus is not connected.
 */
#include "platform/LogindPower.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <unistd.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");

QString methodFor(PowerAction action) {
    switch (action) {
    case PowerAction::PowerOff:
        return QStringLiteral("PowerOff");
    case PowerAction::Reboot:
        return QStringLiteral("Reboot");
    case PowerAction::Suspend:
        return QStringLiteral("Suspend");
    }
    return {};
}

} // namespace

bool logindPowerAction(PowerAction action) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface manager(kService, kPath, kInterface, bus);
    // call blocks this thread until logind answers or the call fails.
    const QDBusMessage reply = manager.call(methodFor(action), true);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void KeepAwakeLock::acquire(const QString& who, const QString& why) {
    // A second acquire gives up the first lock, so at most one descriptor is held; if the new
    // request fails, none is.
    release();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusInterface manager(kService, kPath, kInterface, bus);
    if (!manager.isValid())
        return;
    const QDBusReply<QDBusUnixFileDescriptor> reply = manager.call(
        QStringLiteral("Inhibit"), QStringLiteral("sleep:idle"), who, why, QStringLiteral("block"));
    if (!reply.isValid() || !reply.value().isValid())
        return;
    // The descriptor in the reply closes with it; keep our own duplicate.
    m_fd = ::dup(reply.value().fileDescriptor());
}

void KeepAwakeLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // With -1 a further release, such as the destructor's after an explicit one, does nothing.
        m_fd = -1;
    }
}
