#pragma once

#include "platform/SystemdUnitTypes.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

class PrivateBus;

// A stand-in for the systemd user manager: serves org.freedesktop.systemd1's unit calls on a
// private bus, records each call as a line and may refuse them. Calls are answered while the
// test's event loop runs.
class FakeUserManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
  public:
    explicit FakeUserManager(const PrivateBus& bus);
    ~FakeUserManager() override;

    // Whether it serves on the bus.
    bool isServing() const { return m_serving; }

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
    bool m_serving = false;
};
