#pragma once

#include "plan/PlanLine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a whole batch is planned with.
struct PlanRequest {
    QString outputFolder; // absolute
    QString destination;
    Preset preset;
    bool overwrite = false;
};

// One line per input, in order, each output named now as a batch converting the inputs one
// after another would name it: "(new)" while a name is taken, never an input, never a name an
// earlier line took.
QList<PlanLine> planBatch(const QStringList& inputs, const PlanRequest& request);

// A plan file: a first line saying what it is, then one line per file (writePlanLine), which
// may be indented. Blank lines and lines starting with "#" are for people and are skipped.
QString planFileHeader();
// Writes the plan whole under a new name and renames it over path; a failure telling why when
// it cannot.
Outcome writePlanFile(const QString& path, const QList<PlanLine>& lines);
// The plan's lines, in order; a failure naming the line and why when the file is not a regular
// file of sane size, not UTF-8, or any line is not a plan line.
Result<QList<PlanLine>> readPlanFile(const QString& path);
// A short name for what the plan's lines say, in order: the same for the same lines however
// they are spaced or annotated, another as soon as a line, its place or the number of lines
// changes. Plans written before it existed have one too.
QString planIdentity(const QList<PlanLine>& lines);

// Line numbers (from 1, ascending) as a Slurm array's index list: "5,6,8-12".
QString arrayIndexList(const QList<qsizetype>& numbers);

// Slurm refuses array indexes from its MaxArraySize on (1001 unless configured): numbers past
// that are submitted as several arrays, each adding its offset to its task's index.
struct ArrayPart {
    qsizetype offset = 0;
    QString indexes; // from 1 to kArrayIndexLimit, as arrayIndexList writes them
};
inline constexpr qsizetype kArrayIndexLimit = 1000;
QList<ArrayPart> arrayParts(const QList<qsizetype>& numbers,
                            qsizetype indexLimit = kArrayIndexLimit);

// Whether path holds nothing yet or a plan (its first line planFileHeader()): what --plan may
// replace.
bool mayReplaceWithPlan(const QString& path);
