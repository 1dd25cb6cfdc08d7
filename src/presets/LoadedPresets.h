#pragma once

#include "presets/Preset.h"
#include "settings/ProductInfo.h"
#include "settings/ProgramFolders.h"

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
    // Where the libraries lie, as product and folders say when a library is read (both
    // outlive this): each destination's library file name, the program folder (shipped files
    // in its Profiles/) and the user's own folder of the program (saved presets in Presets/).
    LoadedPresets(const ProductInfo& product, const ProgramFolders& folders)
        : m_product(&product), m_folders(&folders) {}

    const OrderedMap<QString, QString>& destinationFiles() const {
        return m_product->destinationFiles;
    }
    const QString& programFolder() const { return m_folders->programFolder; }
    const QString& userFolder() const { return m_folders->userFolder; }

    // The destination's table, or null when it has not been read.
    PresetTablePtr table(const QString& destination) const;
    bool hasTable(const QString& destination) const { return m_tables.contains(destination); }
    void addTable(const QString& destination, const PresetTablePtr& table);
    // Destinations in the order their tables were read.
    QStringList destinations() const { return m_tables.keys(); }

    // The user's library for the destination; an empty one when it has not been read.
    UserPresetLibrary& userLibrary(const QString& destination);

  private:
    const ProductInfo* m_product;
    const ProgramFolders* m_folders;
    PresetCache m_tables;
    OrderedMap<QString, UserPresetLibrary> m_userLibraries;
};
