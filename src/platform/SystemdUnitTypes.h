#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>

// The D-Bus shapes of the systemd manager's unit calls: a property is (sv), an auxiliary
// unit (sa(sv)).
struct UnitProperty {
    QString name;
    QDBusVariant value;
};
using UnitProperties = QList<UnitProperty>;

struct AuxUnit {
    QString name;
    UnitProperties properties;
};
using AuxUnits = QList<AuxUnit>;

QDBusArgument& operator<<(QDBusArgument& argument, const UnitProperty& property);
const QDBusArgument& operator>>(const QDBusArgument& argument, UnitProperty& property);
QDBusArgument& operator<<(QDBusArgument& argument, const AuxUnit& unit);
const QDBusArgument& operator>>(const QDBusArgument& argument, AuxUnit& unit);

Q_DECLARE_METATYPE(UnitProperty)
Q_DECLARE_METATYPE(AuxUnit)

// Makes the types known to Qt D-Bus; call before the first message that carries them.
void registerSystemdUnitTypes();
