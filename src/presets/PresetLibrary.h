#pragma once

#include "presets/Preset.h"

#include <QString>

class LoadedPresets;

namespace PresetLibrary {

// Numbers of the failures readProfileSet and loadPresets raise.
enum PresetError {
    kLibraryNameInvalid = 4001,    // no file named, or a name that leaves Profiles/
    kLibraryUnreadable = 4002,     // missing, not a regular file, or cannot be opened
    kLibraryNotWellFormed = 4003,  // not well-formed XML
    kLibraryElementMissing = 4004, // ProfileSet/acodec, vcodec or ext missing
    kLibraryBadBoolean = 4005,     // a DisbaleAudio value that is no boolean
    kLibraryRepeatedName = 4006,   // two presets with the same Name
    kLibraryNestedTooDeep = 4007,  // elements nested deeper than kMaxNesting
    kLibraryLooseValue = 4008,     // a value the encoder would not get as one value
    kLibraryUnwritable = 4009,     // the user's library could not be written
    kLibrarySeveralFiles = 4010,   // an extension whose container writes more than one file
};

// Deepest element nesting a library may use. Ours need three levels (ProfileSet, Profile, a
// value); the rest leaves room for markup inside a value.
inline constexpr int kMaxNesting = 8;

// Makes sure loaded holds the destination's table, reading its library file
// from the program folder's Profiles/ the first time only, followed by the user's own saved
// presets. A failure shows one message, with what failed on its second line; the presets read
// before it stay.
void loadPresets(LoadedPresets& loaded, const QString& destination);

// The library file name DestinationFiles gives for a destination. Throws NumberedError when
// none is named or the name would leave its folder.
QString libraryFileName(const LoadedPresets& loaded, const QString& destination);

// Reads one preset library file (a regular file only) into table, in file order. Throws
// NumberedError where the reading fails; presets completed before the failure stay in the table.
void readProfileSet(const QString& file, PresetTable& table);

} // namespace PresetLibrary
