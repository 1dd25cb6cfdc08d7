#pragma once

#include <QString>

namespace IniValue {

// Longest value a read gives back; longer values are cut.
inline constexpr int kMaxValueLength = 2047;

// The value of key in section of the INI file, or defaultValue when the file, the section or
// the key is missing. A key present with an empty value gives empty text.
QString readProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file);

} // namespace IniValue
