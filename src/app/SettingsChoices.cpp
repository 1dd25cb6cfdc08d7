#include "app/SettingsChoices.h"

namespace settingsChoices {

const QStringList& priorityNames() {
    static const QStringList names{QStringLiteral("High"), QStringLiteral("Above normal"),
                                   QStringLiteral("Normal"), QStringLiteral("Below normal"),
                                   QStringLiteral("Idle")};
    return names;
}

const QStringList& whenDoneNames() {
    static const QStringList names{QStringLiteral("Do nothing"), QStringLiteral("Shut down"),
                                   QStringLiteral("Reboot"), QStringLiteral("Enter stand by")};
    return names;
}

int priorityListIndex(int stored) {
    return stored >= 0 && stored < priorityNames().size() ? stored : kNormalPriorityIndex;
}

int whenDoneListIndex(int stored) {
    return stored >= 0 && stored < whenDoneNames().size() ? stored : kDoNothingIndex;
}

} // namespace settingsChoices
