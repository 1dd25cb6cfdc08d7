#include "presets/PresetSelection.h"

#include "presets/LoadedPresets.h"
#include "presets/PresetLibrary.h"
#include "settings/AppState.h"

QStringList PresetSelection::destinationNames() {
    return appState().destinationFiles.keys();
}

int PresetSelection::initialDestination() {
    const AppState& s = appState();
    const int count = static_cast<int>(s.destinationFiles.count());
    if (s.settingsFileExisted && s.destIndex >= 0 && s.destIndex < count)
        return s.destIndex;
    return 0;
}

bool PresetSelection::selectDestination(int position, const QString& destination) {
    appState().destIndex = static_cast<qint16>(position);
    if (position == lastDestIndex)
        return false;
    lastDestIndex = static_cast<qint16>(position);
    PresetLibrary::loadPresets(destination);
    const PresetTablePtr table = loadedPresets().table(destination);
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
    const bool replacedChanged = m_changed.removeAll(*destPresets->value(shownName)) > 0;
    if (settingsChanged || replacedChanged)
        m_changed.append(preset);
    destPresets->set(shownName, preset);
    curPreset = preset;
}

bool PresetSelection::isChanged(const PresetPtr& preset) const {
    return preset && m_changed.contains(preset);
}
