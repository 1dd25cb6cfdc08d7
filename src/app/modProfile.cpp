/*
 * Looks up one value, parsing the whole file on each call; the length limit cuts defaults too.
 */
#include "app/modProfile.h"

#include "base/IniDocument.h"

namespace modProfile {

QString readProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file) {
    const auto value = IniDocument::load(file).value(section, key);
    return (value ? *value : defaultValue).left(kMaxValueLength);
}

} // namespace modProfile
