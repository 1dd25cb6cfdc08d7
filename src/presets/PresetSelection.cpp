/*
 * Tracks the selected destination and preset, and remembers which records the editor changed.
 * selectDestination loads and installs a table and clears the current preset, so selectPreset has
 * to follow it. The table is shared with the cache, so edited records are still there when the
 * user returns to a destination.
 */
#include "presets/PresetSelection.h"

#include "presets/LoadedPresets.h"
#include "presets/PresetLibrary.h"
#include "settings/Settings.h"

QStringList PresetSelection::destinationNames() const {
    return m_presets.destinationFiles().keys();
}

int PresetSelection::initialDestination() const {
    const int count = static_cast<int>(m_presets.destinationFiles().count());
    const qint16 stored = m_settings.destinationIndex();
    if (m_settings.fileExisted() && stored >= 0 && stored < count)
        return stored;
    return 0;
}

bool PresetSelection::selectDestination(int position, const QString& destination) {
    m_settings.setDestinationIndex(static_cast<qint16>(position));
    // lastDestIndex starts at -1, so the first selection of a list position loads its table.
    if (position == lastDestIndex)
        return false;
    lastDestIndex = static_cast<qint16>(position);
    PresetLibrary::loadPresets(m_presets, destination);
    const PresetTablePtr table = m_presets.table(destination);
    destPresets = table ? table : std::make_shared<PresetTable>();
    curPreset.reset();
    return true;
}

QStringList PresetSelection::presetNames() const {
    return destPresets ? destPresets->keys() : QStringList();
}

PresetPtr PresetSelection::presetNamed(const QString& name) const {
    if (!destPresets)
        return nullptr;
    return destPresets->value(name).value_or(nullptr);
}

void PresetSelection::selectPreset(const QString& name) {
    curPreset = presetNamed(name);
}

void PresetSelection::updateCurrentPreset(const QString& shownName, const PresetPtr& preset,
                                          bool settingsChanged) {
    if (!preset || !destPresets || !destPresets->contains(shownName))
        return;
    // Must run before set(), while the table still holds the old record. If A was replaced by
    // changed B, replacing B by C with settingsChanged false removes B and marks C.
    const bool replacedChanged = m_changed.removeAll(*destPresets->value(shownName)) > 0;
    if (settingsChanged || replacedChanged)
        m_changed.append(preset);
    destPresets->set(shownName, preset);
    curPreset = preset;
}

// Compares pointers, not settings: an equal copy of a changed record does not count.
bool PresetSelection::isChanged(const PresetPtr& preset) const {
    return preset && m_changed.contains(preset);
}
