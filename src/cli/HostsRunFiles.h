#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class InterruptWatcher;

// What a plan's earlier runs left on disk, looked at again whenever the plan runs: a job log
// tells how a job ended, not whether its output is still there and whole.

// When the file at path was last changed, in nanoseconds since the epoch.
std::optional<qint64> changedAt(const QString& path);

// Whether the file at output can be a conversion of this plan's: a plain file of this user's
// (not a link), made no earlier than the plan (planChanged, from changedAt). A file that was
// there before the plan is someone else's, whatever its name.
bool mayBeOurOutput(const QString& output, qint64 planChanged);

// For each (input, output) pair, whether the output is whole: it plays, and for as long as
// the input where the input's duration is known. Nothing when an interrupt stopped the probe.
std::optional<QList<bool>> wholeOutputs(const QList<QPair<QString, QString>>& pairs,
                                        InterruptWatcher& interrupt);
