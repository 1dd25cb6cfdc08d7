#pragma once

#include "base/Result.h"
#include "presets/Preset.h"

#include <QString>

class LoadedPresets;

namespace PresetLibrary {

// Deepest element nesting a library may use. Ours need three levels (ProfileSet, Profile, a
// value); the rest leaves room for markup inside a value.
inline constexpr int kMaxNesting = 8;

// Makes sure loaded holds the destination's table, reading its library file
// from the program folder's Profiles/ the first time only, followed by the user's own saved
// presets. A failure shows one message, with what failed on its second line; the presets read
// before it stay.
void loadPresets(LoadedPresets& loaded, const QString& destination);

// The library file name DestinationFiles gives for a destination; a failure when none is named
// or the name would leave its folder.
Result<QString> libraryFileName(const LoadedPresets& loaded, const QString& destination);

// Reads one preset library file (a regular file only) into table, in file order; a failure
// telling where the reading failed. Presets completed before the failure stay in the table.
Outcome readProfileSet(const QString& file, PresetTable& table);

} // namespace PresetLibrary
