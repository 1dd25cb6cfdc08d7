/*
 * Supplies the translated texts of two choice lists and turns a stored number into a valid
 * position in them. The arrays' order is the meaning of the stored numbers, so reordering or
 * inserting entries would change what saved settings select.
 */
#include "app/SettingsChoices.h"

#include <QCoreApplication>

#include <iterator>

namespace settingsChoices {

namespace {

const char* const kPriorityNames[] = {
    QT_TRANSLATE_NOOP("settingsChoices", "High"),
    QT_TRANSLATE_NOOP("settingsChoices", "Above normal"),
    QT_TRANSLATE_NOOP("settingsChoices", "Normal"),
    QT_TRANSLATE_NOOP("settingsChoices", "Below normal"),
    QT_TRANSLATE_NOOP("settingsChoices", "Idle"),
};

const char* const kWhenDoneNames[] = {
    QT_TRANSLATE_NOOP("settingsChoices", "Do nothing"),
    QT_TRANSLATE_NOOP("settingsChoices", "Shut down"),
    QT_TRANSLATE_NOOP("settingsChoices", "Reboot"),
    QT_TRANSLATE_NOOP("settingsChoices", "Enter stand by"),
};

// Translates at each call, so the texts follow the translators installed by then; the arrays only
// mark them for extraction.
template <std::size_t N> QStringList translated(const char* const (&names)[N]) {
    QStringList list;
    for (const char* name : names)
        list.append(QCoreApplication::translate("settingsChoices", name));
    return list;
}

} // namespace

QStringList priorityNames() {
    return translated(kPriorityNames);
}

QStringList whenDoneNames() {
    return translated(kWhenDoneNames);
}

// With five names, 0 to 4 are kept, while -1 or 5 gives kNormalPriorityIndex.
int priorityListIndex(int stored) {
    return stored >= 0 && stored < int(std::size(kPriorityNames)) ? stored : kNormalPriorityIndex;
}

int whenDoneListIndex(int stored) {
    return stored >= 0 && stored < int(std::size(kWhenDoneNames)) ? stored : kDoNothingIndex;
}

} // namespace settingsChoices
