/*
 * Supplies the texts of two fixed lists and turns stored indexes into positions that exist in
 * them. The names are kept untranslated and looked up at each call, so a list follows the
 * translation in force when it is asked for. The range checks take their upper bound from the
 * arrays, so they keep up when an entry is added.
 */
#include "settings/SettingsChoices.h"

#include <QCoreApplication>

#include <iterator>

namespace SettingsChoices {

namespace {

// The position is the number kept in the settings file: reordering would change what stored files
// mean, and kNormalPriorityIndex must keep pointing at "Normal".
const char* const kPriorityNames[] = {
    QT_TRANSLATE_NOOP("SettingsChoices", "High"),
    QT_TRANSLATE_NOOP("SettingsChoices", "Above normal"),
    QT_TRANSLATE_NOOP("SettingsChoices", "Normal"),
    QT_TRANSLATE_NOOP("SettingsChoices", "Below normal"),
    QT_TRANSLATE_NOOP("SettingsChoices", "Idle"),
};

// Stored by position too, so new entries belong at the end.
const char* const kWhenDoneNames[] = {
    QT_TRANSLATE_NOOP("SettingsChoices", "Do nothing"),
    QT_TRANSLATE_NOOP("SettingsChoices", "Shut down"),
    QT_TRANSLATE_NOOP("SettingsChoices", "Reboot"),
    QT_TRANSLATE_NOOP("SettingsChoices", "Enter stand by"),
};

// QT_TRANSLATE_NOOP only marks the names; the context given here must be the same as in the marks,
// or the lookup finds no translation.
template <std::size_t N> QStringList translated(const char* const (&names)[N]) {
    QStringList list;
    for (const char* name : names)
        list.append(QCoreApplication::translate("SettingsChoices", name));
    return list;
}

} // namespace

QString priorityLabel() {
    return QCoreApplication::translate("SettingsChoices", "Process priority:");
}

QString whenDoneLabel() {
    return QCoreApplication::translate("SettingsChoices", "When done:");
}

QStringList priorityNames() {
    return translated(kPriorityNames);
}

QStringList whenDoneNames() {
    return translated(kWhenDoneNames);
}

int priorityListIndex(int stored) {
    // 4 stays 4, while 5 or -1 gives 2.
    return stored >= 0 && stored < int(std::size(kPriorityNames)) ? stored : kNormalPriorityIndex;
}

int whenDoneListIndex(int stored) {
    return stored >= 0 && stored < int(std::size(kWhenDoneNames)) ? stored : kDoNothingIndex;
}

} // namespace SettingsChoices
