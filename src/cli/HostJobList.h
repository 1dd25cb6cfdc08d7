#pragma once

#include "plan/PlanLine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The jobs of a plan for GNU Parallel, written into folder as NUL-separated sources (a name may
// hold a line break), one job per plan line in its order, so that every run of the plan gives
// each file the same job number. Returns GNU Parallel's arguments for them: the sources, the
// copying options when transfer is set, and the command; a failure telling why when a source
// cannot be written. The lines' names must be absolute.
Result<QStringList> writeHostJobs(const QString& folder, const QList<PlanLine>& lines,
                                  bool transfer);
