#pragma once

#include "presets/Preset.h"

#include <QString>

// What the advanced settings editor reads from and hands back to the main window.
class PresetEditorHost {
  public:
    virtual ~PresetEditorHost() = default;

    // curPreset; null while the selected destination lists no preset.
    virtual PresetPtr currentPreset() const = 0;
    // Text of the destination list (cmbDestination).
    virtual QString destinationText() const = 0;
    // Puts the edited record in place of the shown preset (updateCurrentPreset). settingsChanged:
    // the user changed a list since the preset was shown.
    virtual void updateCurrentPreset(const PresetPtr& preset, bool settingsChanged) = 0;
    // Keeps the edited record as a preset of the user's own under a name the user gives.
    virtual void saveAsPreset(const PresetPtr& preset) = 0;
};
