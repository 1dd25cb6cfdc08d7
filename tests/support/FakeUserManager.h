#pragma once

#include "platform/SystemdUnitTypes.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the systemd user manager: a private dbus-daemon that every user of the machine
// may reach, with this object serving org.freedesktop.systemd1's unit calls on it. It records
// each call as a line and may refuse them. Calls are answered while the test's event loop runs.
class FakeUserManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
  public:
    FakeUserManager();
    ~FakeUserManager() override;

    // Empty when the bus could not be started.
    QString address() const { return m_address; }

    bool refuse = false;
    // "StartTransientUnit NAME MODE Description=... PIDs=COMM,... CPUWeight=N CollectMode=..."
    // and "SetUnitProperties NAME RUNTIME CPUWeight=N", in call order; a process shows as its
    // command name.
    QStringList calls;

  public Q_SLOTS:
    QDBusObjectPath StartTransientUnit(const QString& name, const QString& mode,
                                       const QList<UnitProperty>& properties,
                                       const QList<AuxUnit>& aux);
    void SetUnitProperties(const QString& name, bool runtime,
                           const QList<UnitProperty>& properties);

  private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};
