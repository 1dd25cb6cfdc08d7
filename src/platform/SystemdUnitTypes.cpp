/*
 * Writes and reads the unit structures in D-Bus form and registers them with Qt's type system. The
 * stream operators put the fields in the order of the wire signature, and an auxiliary unit's
 * property list goes through the operators of UnitProperty in turn.
 */
#include "platform/SystemdUnitTypes.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& argument, const UnitProperty& property) {
    argument.beginStructure();
    argument << property.name << property.value;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, UnitProperty& property) {
    argument.beginStructure();
    // Fields are read in the order they were written; swapping them would no longer match (sv).
    argument >> property.name >> property.value;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const AuxUnit& unit) {
    argument.beginStructure();
    argument << unit.name << unit.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AuxUnit& unit) {
    argument.beginStructure();
    argument >> unit.name >> unit.properties;
    argument.endStructure();
    return argument;
}

void registerSystemdUnitTypes() {
    // The static's initialiser runs once, on the first call, even when several threads arrive
    // together, so callers may repeat the call freely.
    static const bool registered = [] {
        qDBusRegisterMetaType<UnitProperty>();
        qDBusRegisterMetaType<UnitProperties>();
        qDBusRegisterMetaType<AuxUnit>();
        qDBusRegisterMetaType<AuxUnits>();
        return true;
    }();
    Q_UNUSED(registered);
}
