#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

class PrivateBus;

// A stand-in for the desktop's notification service on a private bus. It records each Notify
// as one line "APP|REPLACES|ICON|SUMMARY|BODY|ACTIONS|HINTS|TIMEOUT" and sends the signals a
// user's click or a closing would. Calls are answered while the test's event loop runs.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    explicit FakeNotifications(const PrivateBus& bus);
    ~FakeNotifications() override;

    bool isServing() const { return m_serving; }
    QStringList calls;
    uint lastId = 0;

    // The user clicked action of notification id (the activation token first, as a desktop
    // that gives one sends it).
    void invoke(uint id, const QString& action, const QString& token = {});
    void close(uint id);

  public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);

  private:
    bool m_serving = false;
};
