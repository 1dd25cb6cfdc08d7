#pragma once

#include <QDBusAbstractInterface>

// The desktop's notification service; its D-Bus signals arrive as the Qt signals below.
class NotificationsProxy : public QDBusAbstractInterface {
    Q_OBJECT
  public:
    NotificationsProxy(const QDBusConnection& bus, QObject* parent)
        : QDBusAbstractInterface(QStringLiteral("org.freedesktop.Notifications"),
                                 QStringLiteral("/org/freedesktop/Notifications"),
                                 "org.freedesktop.Notifications", bus, parent) {}

  Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
    void ActivationToken(uint id, const QString& activationToken);
};
