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

// The preset libraries of a run: where they lie, and each destination's table (the shipped
// presets followed by the user's own), read once per destination, with the user's library read
// with it.
class LoadedPresets {
  public:
    // Where the libraries lie: each destination's library file name (the product information's
    // list), the program folder (shipped files in its Profiles/) and the user's own folder of
    // the program (saved presets in its Presets/).
    void setLibraries(const OrderedMap<QString, QString>& destinationFiles,
                      const QString& programFolder, const QString& userFolder);
    const OrderedMap<QString, QString>& destinationFiles() const { return m_destinationFiles; }
    const QString& programFolder() const { return m_programFolder; }
    const QString& userFolder() const { return m_userFolder; }

    // The destination's table, or null when it has not been read.
    PresetTablePtr table(const QString& destination) const;
    bool hasTable(const QString& destination) const { return m_tables.contains(destination); }
    void addTable(const QString& destination, const PresetTablePtr& table);
    // Destinations in the order their tables were read.
    QStringList destinations() const { return m_tables.keys(); }

    // The user's library for the destination; an empty one when it has not been read.
    UserPresetLibrary& userLibrary(const QString& destination);

  private:
    OrderedMap<QString, QString> m_destinationFiles;
    QString m_programFolder;
    QString m_userFolder;
    PresetCache m_tables;
    OrderedMap<QString, UserPresetLibrary> m_userLibraries;
};
