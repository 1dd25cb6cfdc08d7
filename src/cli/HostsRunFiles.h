#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct ProbeSettings;

class InterruptWatcher;

// For each (input, output) pair, whether the output is whole (PlanLineDone::isWhole): a job
// log or a scheduler tells how a job ended, not whether its output is still there and whole.
// Nothing when an interrupt stopped the probes.
std::optional<QList<bool>> wholeOutputs(const ProbeSettings& probe,
                                        const QList<QPair<QString, QString>>& pairs,
                                        InterruptWatcher& interrupt);
