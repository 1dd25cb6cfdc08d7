#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class NotificationsProxy;

// What a notification shows.
struct DesktopNotification {
    QString appName;
    QString iconName;     // an icon of the theme; may be empty
    QString desktopEntry; // the desktop entry's name without ".desktop"; may be empty
    QString summary;
    QString body;
};

// Desktop notifications through org.freedesktop.Notifications on a session bus. Each one
// carries the "default" action: a click on it runs the callback given with it.
class DesktopNotifier : public QObject {
    Q_OBJECT
  public:
    explicit DesktopNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);
    ~DesktopNotifier() override;

    // Sends the notification without waiting for the desktop; where no notification service
    // answers, nothing happens.
    void notify(const DesktopNotification& notification, std::function<void()> onClick);

  private:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id);
    void activationToken(uint id, const QString& token);

    NotificationsProxy* m_proxy;
    QHash<uint, std::function<void()>> m_clicks; // by notification id, until closed
};
