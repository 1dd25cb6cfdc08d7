/*
 * Makes blocking calls to the systemd user manager over the session bus: one puts running
 * processes into a transient scope, the other changes that scope's CPU weight. Both public methods
 * register the D-Bus types, fill a message and pass it to send, whose text, empty on success, is
 * their result. The unit name is stored after a successful start, and setWeight addresses its call
 * by that name, so start comes first.
 */
#include "platform/SystemdScope.h"

#include "platform/SystemdUnitTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

// A user manager answers at once; a bus that does not must not hold the window for long.
constexpr int kCallTimeoutMs = 1000;

QDBusMessage managerCall(const QString& method) {
    return QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
        QStringLiteral("org.freedesktop.systemd1.Manager"), method);
}

UnitProperty property(const char* name, const QVariant& value) {
    return {QString::fromLatin1(name), QDBusVariant(value)};
}

// Empty when the call succeeded, otherwise the error's text.
QString send(const QDBusMessage& call) {
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    // A call that times out or finds no bus also comes back as an error message, so this one test
    // covers it.
    if (reply.type() != QDBusMessage::ErrorMessage)
        return {};
    // The error's name stands in for a missing text; an empty string would read as success.
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace

QString SystemdScope::start(const QString& unitName, const QList<pid_t>& pids, quint64 weight,
                            const QString& description) {
    registerSystemdUnitTypes();
    QList<uint> ids;
    // The manager takes PIDs as an array of unsigned 32-bit numbers, while pid_t is signed.
    for (const pid_t pid : pids)
        ids.append(static_cast<uint>(pid));
    const UnitProperties properties = {
        property("Description", description),
        property("PIDs", QVariant::fromValue(ids)),
        property("CPUWeight", QVariant::fromValue<quint64>(weight)),
        // Gone as soon as the encoder has ended, failed or not.
        property("CollectMode", QStringLiteral("inactive-or-failed")),
    };
    QDBusMessage call = managerCall(QStringLiteral("StartTransientUnit"));
    // With mode "fail" the manager refuses the start if it conflicts with a job already queued.
    // The auxiliary units are unused but part of the call's signature, so an empty list goes
    // along.
    call << unitName << QStringLiteral("fail") << QVariant::fromValue(properties)
         << QVariant::fromValue(AuxUnits());
    const QString error = send(call);
    if (error.isEmpty())
        m_unit = unitName;
    return error;
}

QString SystemdScope::setWeight(quint64 weight) {
    registerSystemdUnitTypes();
    QDBusMessage call = managerCall(QStringLiteral("SetUnitProperties"));
    // The true asks for a runtime change, which is not kept across a reboot.
    call << m_unit << true
         << QVariant::fromValue(
                UnitProperties{property("CPUWeight", QVariant::fromValue<quint64>(weight))});
    return send(call);
}
