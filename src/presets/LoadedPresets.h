#pragma once

#include "presets/Preset.h"

#include <QList>
#include <QString>

// The presets a user saved for one destination, as the library in DataFolder holds them.
struct UserPresetLibrary {
    PresetTablePtr presets;      // the user's own, in file order
    QList<QString> shippedNames; // names the destination's shipped file gives
    bool broken = false;         // the file could not be read whole
};

// The preset libraries this process has read: each destination's table (the shipped presets
// followed by the user's own), read once per destination per run, and the user's library
// read with it.
class LoadedPresets {
  public:
    // The destination's table, or null when it has not been read.
    PresetTablePtr table(const QString& destination) const;
    bool hasTable(const QString& destination) const { return m_tables.contains(destination); }
    void addTable(const QString& destination, const PresetTablePtr& table);
    // Destinations in the order their tables were read.
    QStringList destinations() const { return m_tables.keys(); }

    // The user's library for the destination; an empty one when it has not been read.
    UserPresetLibrary& userLibrary(const QString& destination);

  private:
    PresetCache m_tables;
    OrderedMap<QString, UserPresetLibrary> m_userLibraries;
};

LoadedPresets& loadedPresets();
// Forgets every table read (for tests and a second start-up in one process).
void resetLoadedPresets();
