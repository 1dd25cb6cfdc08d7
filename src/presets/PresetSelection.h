#pragma once

#include "presets/Preset.h"

#include <QList>
#include <QString>
#include <QStringList>

class LoadedPresets;
class Settings;

// The main window's destination and preset choice: which destination's table is listed
// (destPresets, the very table PresetCache holds), the current preset (curPreset) and the
// list position of the destination whose presets are listed (lastDestIndex).
class PresetSelection {
  public:
    // Tables come from presets; the selected destination's position is kept in settings.
    PresetSelection(LoadedPresets& presets, Settings& settings)
        : m_presets(presets), m_settings(settings) {}

    // The destination list: DestinationFiles' names, in order.
    QStringList destinationNames() const;
    // The destination selected at start: DestIndex when the settings file existed and the
    // position lies in the list, else the first.
    int initialDestination() const;

    // A destination was selected. Stores its position in DestIndex; returns true when it
    // differs from the listed one, after loading its table (the preset list must be rebuilt).
    bool selectDestination(int position, const QString& destination);
    // Names of destPresets, in table order.
    QStringList presetNames() const;
    // A preset was selected: curPreset becomes its record (null when there is none).
    void selectPreset(const QString& name);
    // The editor's record replaces the one under shownName in destPresets and becomes current.
    // Nothing happens when no preset is listed under that name. The record counts as changed
    // when settingsChanged or when the one it replaces was.
    void updateCurrentPreset(const QString& shownName, const PresetPtr& preset,
                             bool settingsChanged = true);
    // Whether preset is a record the editor changed: its settings are not those of any saved
    // preset.
    bool isChanged(const PresetPtr& preset) const;
    // The entry of destPresets under name, or null.
    PresetPtr presetNamed(const QString& name) const;

    PresetTablePtr destPresets;
    PresetPtr curPreset;
    qint16 lastDestIndex = -1;

  private:
    LoadedPresets& m_presets;
    Settings& m_settings;
    QList<PresetPtr> m_changed;
};
