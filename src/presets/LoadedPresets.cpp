/*
 * Keeps preset tables and user libraries by destination; an unread table comes back as null.
 */
#include "presets/LoadedPresets.h"

PresetTablePtr LoadedPresets::table(const QString& destination) const {
    return m_tables.value(destination).value_or(nullptr);
}

void LoadedPresets::addTable(const QString& destination, const PresetTablePtr& table) {
    m_tables.add(destination, table);
}

UserPresetLibrary& LoadedPresets::userLibrary(const QString& destination) {
    // The entry is added before find, whose result is dereferenced unchecked.
    m_userLibraries.add(destination, {std::make_shared<PresetTable>(), {}, false});
    return *m_userLibraries.find(destination);
}
