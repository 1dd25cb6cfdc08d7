#pragma once

#include <QString>

class InterruptWatcher;

// quorvane-cli --run-job LINE: converts the plan line's file into exactly its output name.
// Returns the exit status: 0 converted, 1 failed (the reason told), 2 not a plan line,
// 128 + signal when interrupted.
int runPlanLine(const QString& text, InterruptWatcher& interrupt);

// quorvane-cli --run-job-from PLAN N: the same for the plan's Nth file (from 1).
int runPlanFileLine(const QString& planPath, const QString& number, InterruptWatcher& interrupt);
