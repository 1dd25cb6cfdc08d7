#include "app/modProfile.h"

#include "base/IniDocument.h"

namespace modProfile {

QString readProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file) {
    const auto value = IniDocument::load(file).value(section, key);
    return (value ? *value : defaultValue).left(kMaxValueLength);
}

void writeProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& file) {
    IniDocument doc = IniDocument::load(file);
    doc.setValue(section, key, value);
    doc.save(file);
}

} // namespace modProfile
