#include "settings/SettingKeys.h"

#include "app/Configuration.h"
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
    if (!ok || value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max() ||
        value < least || value > most)
        return std::nullopt;
    return static_cast<Int>(value);
}

template <typename Int>
void readNumber(Int& field, const QString& text, const QString& fallback, qint64 least,
                qint64 most) {
    field =
        numberIn<Int>(text, least, most).value_or(numberIn<Int>(fallback, least, most).value_or(0));
}

} // namespace

QString SettingKey::textOf(const AppState& state) const {
    return std::visit(
        [&state](auto member) -> QString {
            const auto& value = state.*member;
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

void SettingKey::read(AppState& state, const std::optional<QString>& stored) const {
    const QString fallback = defaultText();
    const QString text = stored.value_or(fallback).left(IniValue::kMaxValueLength);
    std::visit(
        [&](auto member) {
            auto& value = state.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, QString>) {
                value = text;
            } else if constexpr (std::is_same_v<Value, bool>) {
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
    static const QList<SettingKey> keys = {
        {gui, QStringLiteral("Output"),
         [] {
             return FileHelpers::getDocumentsOrHomeFolder() + QStringLiteral("/Ostrelle Videos");
         },
         &AppState::outputFolder},
        {gui, QStringLiteral("DestIndex"), zero, &AppState::destIndex},
        {gui, QStringLiteral("RunCount"), zero, &AppState::runCount},
        {settings, QStringLiteral("Rename"), zero, &AppState::overwriteExisting},
        {settings, QStringLiteral("Process"), [] { return QStringLiteral("2"); },
         &AppState::priorityIndex},
        {settings, QStringLiteral("Done"), zero, &AppState::whenDoneIndex},
        // Seconds an encoder may go without progress; none or fewer than one is the default.
        {settings, QStringLiteral("NoProgressSeconds"), [] { return QStringLiteral("300"); },
         &AppState::noProgressSeconds, 1},
        // Files a batch of the window converts at once; 0 is as suits the cores and the preset.
        {settings, QStringLiteral("FilesAtOnce"), zero, &AppState::filesAtOnce, 0,
         Configuration::kMostFilesAtOnce},
    };
    return keys;
}
