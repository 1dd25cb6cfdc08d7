#pragma once

#include <QList>
#include <QString>

#include <limits>
#include <optional>
#include <variant>

// The most files a batch of the window converts at once.
inline constexpr int kMostFilesAtOnce = 64;

// The values config.ini keeps, as the program uses them. SettingKeys maps each to its section,
// key and default.
struct SettingValues {
    QString outputFolder;
    qint16 destIndex = 0;
    qint32 runCount = 0;
    bool overwriteExisting = false;
    qint16 priorityIndex = 0;
    qint16 whenDoneIndex = 0;
    // Seconds an encoder may go without reporting progress before its file fails.
    qint32 noProgressSeconds = 300;
    // Files a batch of the window converts at once; 0: as suits the cores and the preset.
    qint32 filesAtOnce = 0;
};

// One stored setting: where config.ini keeps it, the text a first run writes (and a key the
// file lacks or holds no usable value for takes), and the field that holds it while the
// program runs. Numbers are stored in decimal, a yes/no as 1 or 0.
struct SettingKey {
    using Field = std::variant<QString SettingValues::*, qint16 SettingValues::*,
                               qint32 SettingValues::*, bool SettingValues::*>;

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
    QString textOf(const SettingValues& values) const;
    // Sets the field from the stored text; without one, or from one that is no usable value
    // (not a decimal number in the field's range), to the default.
    void read(SettingValues& values, const std::optional<QString>& text) const;
};

// Every setting, in the order the file lists them.
const QList<SettingKey>& settingKeys();
// The setting whose value field holds.
const SettingKey& settingKeyOf(const SettingKey::Field& field);
