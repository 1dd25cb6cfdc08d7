#pragma once

#include "presets/Preset.h"

#include <QString>

class AdvancedEditor;

// What the preview needs of the window whose choices it shows.
class PreviewSource {
  public:
    virtual QString selectedFilePath() const = 0;
    virtual PresetPtr currentPreset() const = 0;
    virtual QString destinationText() const = 0;
    // The editor whose lists stand for the preset while it is open.
    virtual AdvancedEditor* advancedEditor() = 0;

  protected:
    ~PreviewSource() = default;
};
