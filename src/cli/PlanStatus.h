#pragma once

#include <QString>

class InterruptWatcher;
struct AppContext;

// quorvane-cli --plan-status PLAN: which of the plan's lines are converted, decided from the
// files (the planned output there and whole), printed on standard output as tab-separated
// records a script can pick from:
//   plan       the plan's identity, for --plan-id
//   lines      how many files the plan has
//   converted  how many of them are converted
//   to-do      the lines still to convert, as a Slurm array's index list ("5,6,8-12")
//   array      offset and index list, once per array to submit for them: Slurm takes indexes
//              up to 1000 by default, so a task converts line offset + its index
// Returns 0 once told, 2 when the plan cannot be read, 128 + signal when interrupted.
int printPlanStatus(AppContext& app, const QString& planPath, InterruptWatcher& interrupt);
