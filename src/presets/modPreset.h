#pragma once

#include "presets/clsPreset.h"

#include <QString>

namespace modPreset {

// Makes sure appState().presetCache holds the destination's table, reading its library file
// from the program folder's Profiles/ the first time only. A failure shows one message; the
// presets read before it stay.
void loadPresets(const QString& destination);

// Reads one preset library file into table, in file order. Throws NumberedError where the
// reading fails; presets completed before the failure stay in the table.
void readProfileSet(const QString& file, PresetTable& table);

} // namespace modPreset
