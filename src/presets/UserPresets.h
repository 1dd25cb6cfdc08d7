#pragma once

#include "base/Result.h"
#include "presets/LoadedPresets.h"
#include "presets/Preset.h"

#include <QString>
#include <optional>

// The presets a user saved, kept apart from the shipped files in DataFolder/Presets/ (one
// library file per destination, named like the shipped one), so that a new version of the
// shipped files leaves them alone. They are listed after the destination's shipped presets.
namespace UserPresets {

// DataFolder/Presets/<the destination's library file name>; a failure when the destination
// names no usable file.
Result<QString> libraryFile(const LoadedPresets& loaded, const QString& destination);

// Reads the destination's user library (when there is one), remembers it in
// loaded and appends its presets to table, which holds the shipped ones. A
// saved preset whose name a shipped one has since taken stays in the file but is not listed.
// Returns the message for the user when the library could not be read whole.
std::optional<QString> mergeInto(LoadedPresets& loaded, const QString& destination,
                                 PresetTable& table);

enum class NameCheck {
    Empty,   // nothing but blanks
    Shipped, // a shipped preset of the destination has that name
    Saved,   // a saved preset of the destination has that name (saving replaces it)
    Free,
};
NameCheck checkName(LoadedPresets& loaded, const QString& destination, const QString& name);

// Whether the destination's listed preset of that name is one the user saved.
bool isUserPreset(LoadedPresets& loaded, const QString& destination, const QString& name);

// Saves preset (under its Name) in the destination's user library, replacing a saved preset
// of that name, and puts it in the destination's listed table (in place, or at the end).
// A failure telling why when the library cannot be written; then nothing changes.
Outcome savePreset(LoadedPresets& loaded, const QString& destination, const PresetPtr& preset);
// Removes a saved preset from the library and from the listed table. A failure telling why
// when the library cannot be written; then nothing changes.
Outcome deletePreset(LoadedPresets& loaded, const QString& destination, const QString& name);

// "Save as Preset...": asks a name for edited (the editor's record), checks it and saves it.
// Returns the name it was saved under, or nullopt when nothing was saved.
std::optional<QString> saveAsWithQuestions(LoadedPresets& loaded, const QString& destination,
                                           const PresetPtr& edited, const QString& suggestedName);
// "Delete Preset": the action's name, and the title of its question.
QString deletePresetTitle();
// Asks before deleting a saved preset; true when it was deleted.
bool deleteWithQuestion(LoadedPresets& loaded, const QString& destination, const QString& name);

} // namespace UserPresets
