/*
 * Stores the whole new set before the first signal, so a slot that reads other settings sees no
 * old value.
 */
#include "settings/Settings.h"

void Settings::setValues(const SettingValues& values) {
    const SettingValues before = m_values;
    m_values = values;
    for (const SettingKey& key : settingKeys())
        if (key.textOf(before) != key.textOf(values))
            Q_EMIT changed(key.id());
}
