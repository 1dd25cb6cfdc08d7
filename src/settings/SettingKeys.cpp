/*
 * Converts each setting between its typed field and its text in the INI file, driven by one table
 * of keys. A key holds a pointer to its member of SettingValues, and std::visit picks the
 * conversion by that member's type. Reading goes from stored text to a range check and then to the
 * default; writing needs no check. A new setting needs a row in the table, since both the
 * conversions and the search by field work from it.
 */
#include "settings/SettingKeys.h"

#include "base/FileHelpers.h"
#include "settings/IniValue.h"

namespace {

QString zero() {
    return QStringLiteral("0");
}

// A stored number in the range of Int and at least least, or nothing.
template <typename Int>
std::optional<Int> numberIn(const QString& text, qint64 least, qint64 most) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    // The type's range is checked before the cast: 40000 for a qint16 is refused here, where the
    // cast would turn it into -25536.
    if (!ok || value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max() ||
        value < least || value > most)
        return std::nullopt;
    return static_cast<Int>(value);
}

// Tries the stored text, then the default under the same bounds, then 0. With least at 1, a stored
// 0 for NoProgressSeconds fails and 300 is taken.
template <typename Int>
void readNumber(Int& field, const QString& text, const QString& fallback, qint64 least,
                qint64 most) {
    field =
        numberIn<Int>(text, least, most).value_or(numberIn<Int>(fallback, least, most).value_or(0));
}

} // namespace

QString SettingKey::textOf(const SettingValues& values) const {
    return std::visit(
        [&values](auto member) -> QString {
            const auto& value = values.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, QString>)
                return value;
            else if constexpr (std::is_same_v<Value, bool>)
                return value ? QStringLiteral("1") : QStringLiteral("0");
            else
                return QString::number(value);
        },
        field);
}

void SettingKey::read(SettingValues& values, const std::optional<QString>& stored) const {
    const QString fallback = defaultText();
    const QString text = stored.value_or(fallback).left(IniValue::kMaxValueLength);
    std::visit(
        [&](auto member) {
            auto& value = values.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, QString>) {
                // Text has no unusable value: a key stored empty gives an empty string, not the
                // default.
                value = text;
            } else if constexpr (std::is_same_v<Value, bool>) {
                // A yes/no is read as a number, so -1 or 2 also means yes; textOf later writes it
                // as 1.
                qint16 number = 0;
                readNumber(number, text, fallback, least, most);
                value = number != 0;
            } else {
                readNumber(value, text, fallback, least, most);
            }
        },
        field);
}

const QList<SettingKey>& settingKeys() {
    static const QString gui = QStringLiteral("GUI");
    static const QString settings = QStringLiteral("Settings");
    // The defaults are functions, called at each read rather than when the table is built, so the
    // output folder's default follows the documents folder of that moment.
    static const QList<SettingKey> keys = {
        {gui, QStringLiteral("Output"),
         [] {
             return FileHelpers::getDocumentsOrHomeFolder() + QStringLiteral("/Ostrelle Videos");
         },
         &SettingValues::outputFolder},
        {gui, QStringLiteral("DestIndex"), zero, &SettingValues::destIndex},
        {gui, QStringLiteral("RunCount"), zero, &SettingValues::runCount},
        {settings, QStringLiteral("Rename"), zero, &SettingValues::overwriteExisting},
        {settings, QStringLiteral("Process"), [] { return QStringLiteral("2"); },
         &SettingValues::priorityIndex},
        {settings, QStringLiteral("Done"), zero, &SettingValues::whenDoneIndex},
        // Seconds an encoder may go without progress; none or fewer than one is the default.
        {settings, QStringLiteral("NoProgressSeconds"), [] { return QStringLiteral("300"); },
         &SettingValues::noProgressSeconds, 1},
        // Files a batch of the window converts at once; 0 is as suits the cores and the preset.
        {settings, QStringLiteral("FilesAtOnce"), zero, &SettingValues::filesAtOnce, 0,
         kMostFilesAtOnce},
    };
    return keys;
}

const SettingKey& settingKeyOf(const SettingKey::Field& field) {
    // Variants are equal only when both the member's type and the member match, so two qint16
    // settings are still told apart.
    for (const SettingKey& key : settingKeys())
        if (key.field == field)
            return key;
    // Running into this is undefined behaviour: a field must have its row before a setter of
    // Settings uses it.
    Q_UNREACHABLE();
}
