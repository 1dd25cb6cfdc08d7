#pragma once

#include <QStringList>

// The fixed lists that the settings dialog and the progress window offer, and how a stored
// index (from a settings file that may have been edited by hand) becomes a list position.
namespace SettingsChoices {

// Priority list, indexes 0..4, in the user's language.
QStringList priorityNames();
// When-done list, indexes 0..3, in the user's language.
QStringList whenDoneNames();

// The lists' labels: "Process priority:" and "When done:".
QString priorityLabel();
QString whenDoneLabel();

inline constexpr int kNormalPriorityIndex = 2;
inline constexpr int kDoNothingIndex = 0;

// The stored index when it names an entry, otherwise the first-run default ("Normal").
int priorityListIndex(int stored);
// The stored index when it names an entry, otherwise the first-run default ("Do nothing").
int whenDoneListIndex(int stored);

} // namespace SettingsChoices
