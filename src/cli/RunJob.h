#pragma once

#include "plan/PlanLine.h"

#include <QList>
#include <QString>

#include <optional>

class InterruptWatcher;
struct AppContext;

// quorvane-cli --run-job LINE: converts the plan line's file into exactly its output name.
// Returns the exit status: 0 converted (now or before: its output is there and whole), 1 failed
// (the reason told), 2 not a plan line, 128 + signal when interrupted.
int runPlanLine(AppContext& app, const QString& text, InterruptWatcher& interrupt);

// quorvane-cli [--plan-id ID] --run-job-from PLAN N: the same for the plan's Nth file (from 1).
// With an identity (planIdentity), a plan whose lines are no longer those it named is refused
// with status 2 and nothing converted: the tasks of an array never follow a plan replaced or
// edited after it was submitted.
int runPlanFileLine(AppContext& app, const QString& planPath, const QString& number,
                    const QString& identity, InterruptWatcher& interrupt);

// The plan's lines; nothing, with the reason told on standard error, when it cannot be read.
std::optional<QList<PlanLine>> readPlanOrTell(const QString& planPath);
