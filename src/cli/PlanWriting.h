#pragma once

#include "cli/BatchChoice.h"
#include "engine/Conversion.h"
#include "plan/PlanLine.h"

#include <QList>
#include <QStringList>

#include <optional>

class InterruptWatcher;
struct AppContext;

// The plan of a batch of files: each probed (several at once), those that cannot be loaded told
// on standard error and left out, the others' output names decided in order. Nothing when
// interrupted.
std::optional<QList<PlanLine>> planFiles(const ProbeSettings& probe, const QStringList& files,
                                         const BatchChoice& choice, bool overwrite,
                                         InterruptWatcher& interrupt, qsizetype* rejected);

// Writes the plan to planPath; false, with the reason told on standard error, when it cannot.
bool writePlanOrTell(const QString& planPath, const QList<PlanLine>& lines);
// quorvane-cli --plan FILE: writes the plan of the files to planPath and converts nothing.
// Returns the exit status: 0 every file planned, 1 some could not be loaded, 2 bad usage or the
// plan could not be written, 128 + signal when interrupted.
int writeBatchPlan(AppContext& app, const QString& planPath, const QStringList& files,
                   const BatchChoice& choice, bool overwrite, InterruptWatcher& interrupt);
