/*
 * Sends each notification as an asynchronous D-Bus call and files its callback under the id that
 * the reply brings. The proxy's signals carry that same id, so a click, a closing or an activation
 * token is matched through one shared table. A click takes its entry out; a closing drops one
 * still waiting.
 */
#include "platform/DesktopNotifier.h"

#include "platform/NotificationsProxy.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString kDefaultAction = QStringLiteral("default");

} // namespace

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_proxy(new NotificationsProxy(bus, this)) {
    connect(m_proxy, &NotificationsProxy::ActionInvoked, this, &DesktopNotifier::actionInvoked);
    connect(m_proxy, &NotificationsProxy::NotificationClosed, this,
            [this](uint id, uint) { notificationClosed(id); });
    connect(m_proxy, &NotificationsProxy::ActivationToken, this, &DesktopNotifier::activationToken);
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::notify(const DesktopNotification& notification,
                             std::function<void()> onClick) {
    QVariantMap hints;
    if (!notification.desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), notification.desktopEntry);
    // Id 0 replaces no earlier notification, and -1 leaves the display time to the service. The
    // explicit uint and qint32 matter, since the argument types make up the call's D-Bus
    // signature.
    const QDBusPendingCall call = m_proxy->asyncCall(
        QStringLiteral("Notify"), notification.appName, uint(0), notification.iconName,
        notification.summary, notification.body,
        QStringList{kDefaultAction, QCoreApplication::translate("DesktopNotifier", "Show")}, hints,
        qint32(-1));
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    // The id is known only from the reply, so the lambda holds the callback until then; an error
    // reply stores nothing.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onClick = std::move(onClick)](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                if (!reply.isError() && onClick)
                    m_clicks.insert(reply.value(), onClick);
                finished->deleteLater();
            });
}

void DesktopNotifier::actionInvoked(uint id, const QString& action) {
    // Every program's notifications signal here: only ours, and only their default action.
    if (action != kDefaultAction || !m_clicks.contains(id))
        return;
    // Taken out before it runs, so a second signal with this id finds nothing, even if the
    // callback runs an event loop.
    const std::function<void()> click = m_clicks.take(id);
    click();
}

void DesktopNotifier::notificationClosed(uint id) {
    m_clicks.remove(id);
}

void DesktopNotifier::activationToken(uint id, const QString& token) {
    // Sent just before the action: a Wayland compositor lets the window that uses the token
    // come forward. Qt takes it from the environment when the window asks to be activated.
    if (m_clicks.contains(id))
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}
