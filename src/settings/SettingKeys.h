#pragma once

#include "settings/AppState.h"

#include <QList>
#include <QString>

#include <limits>
#include <optional>
#include <variant>

// One stored setting: where config.ini keeps it, the text a first run writes (and a key the
// file lacks or holds no usable value for takes), and the field that holds it while the
// program runs. Numbers are stored in decimal, a yes/no as 1 or 0.
struct SettingKey {
    using Field =
        std::variant<QString AppState::*, qint16 AppState::*, qint32 AppState::*, bool AppState::*>;

    QString section;
    QString key;
    QString (*defaultText)();
    Field field;
    // A number below least or above most is not usable either.
    qint64 least = std::numeric_limits<qint64>::min();
    qint64 most = std::numeric_limits<qint64>::max();

    // "Section/Key".
    QString id() const { return section + u'/' + key; }
    // The text the field is written as.
    QString textOf(const AppState& state) const;
    // Sets the field from the stored text; without one, or from one that is no usable value
    // (not a decimal number in the field's range), to the default.
    void read(AppState& state, const std::optional<QString>& text) const;
};

// Every setting, in the order the file lists them.
const QList<SettingKey>& settingKeys();
