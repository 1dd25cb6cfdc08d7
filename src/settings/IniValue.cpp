/*
 * Loads the file anew for each read, then cuts the result, a default included, to kMaxValueLength
 * characters.
 */
#include "settings/IniValue.h"

#include "base/IniDocument.h"

namespace IniValue {

QString readProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file) {
    const auto value = IniDocument::load(file).value(section, key);
    return (value ? *value : defaultValue).left(kMaxValueLength);
}

} // namespace IniValue
