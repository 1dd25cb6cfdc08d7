#pragma once

#include "base/Result.h"
#include "presets/Preset.h"

#include <QString>

namespace ProfileSetWriter {

// Writes presets as a preset library file that readProfileSet reads back to the same records.
// The file is written whole under a new name and then renamed into place, so a failure
// leaves the old file as it was; a failure telling why when the file cannot be written.
Outcome writeProfileSet(const QString& file, const PresetTable& presets);

} // namespace ProfileSetWriter
