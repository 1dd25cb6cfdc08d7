/*
 * Claims the notification service's name on a private bus, records incoming Notify calls as text
 * and sends the signals that answer them. The constructor, the signals and the destructor reach
 * the same bus connection through its fixed name, so one instance should live at a time.
 */
#include "support/FakeNotifications.h"

#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

const QString kConnection = QStringLiteral("fake-notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

void sendSignal(const QString& name, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, name);
    message.setArguments(arguments);
    // Looks up the connection the constructor opened under this name; it does not open another.
    QDBusConnection(kConnection).send(message);
}

} // namespace

FakeNotifications::FakeNotifications(const PrivateBus& bus) {
    if (bus.address().isEmpty())
        return;
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), kConnection);
    // Each step runs only if the one before succeeded, and any failure leaves isServing() false.
    m_serving = connection.isConnected() && connection.registerService(kInterface) &&
                connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
}

FakeNotifications::~FakeNotifications() {
    QDBusConnection::disconnectFromBus(kConnection);
}

// Exported to the bus under this exact name and signature. Ids count up from 1, also when
// replacesId asks for a replacement, which is merely recorded.
uint FakeNotifications::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                               const QString& summary, const QString& body,
                               const QStringList& actions, const QVariantMap& hints,
                               int expireTimeout) {
    QStringList hintTexts;
    // A QVariantMap iterates in key order, so hints b=2 and a=1 are recorded as "a=1,b=2" however
    // they were sent.
    for (auto it = hints.cbegin(); it != hints.cend(); ++it)
        hintTexts.append(it.key() + u'=' + it.value().toString());
    calls.append(QStringList{appName, QString::number(replacesId), appIcon, summary, body,
                             actions.join(u','), hintTexts.join(u','),
                             QString::number(expireTimeout)}
                     .join(u'|'));
    return ++lastId;
}

void FakeNotifications::invoke(uint id, const QString& action, const QString& token) {
    if (!token.isEmpty())
        sendSignal(QStringLiteral("ActivationToken"), {id, token});
    sendSignal(QStringLiteral("ActionInvoked"), {id, action});
}

void FakeNotifications::close(uint id) {
    // The uint makes the argument travel as an unsigned D-Bus integer; a plain 2 would go out as a
    // signed one.
    sendSignal(QStringLiteral("NotificationClosed"), {id, uint(2)});
}
