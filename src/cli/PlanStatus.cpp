/*
 * Works out which lines of a plan are converted and prints the tally. PlanLineDone::mayBeDone
 * picks the lines worth a probe, wholeOutputs probes those in a single run, and its answers are
 * mapped back onto the plan's lines. Records and summary are printed after the probes have ended,
 * so an interrupted run prints neither.
 */
#include "cli/PlanStatus.h"

#include "app/AppContext.h"
#include "cli/HostsRunFiles.h"
#include "cli/InterruptWatcher.h"
#include "cli/RunJob.h"
#include "cli/TerminalLines.h"
#include "plan/BatchPlan.h"
#include "plan/PlanLineDone.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using TerminalLines::err;
using TerminalLines::out;

int printPlanStatus(AppContext& app, const QString& planPath, InterruptWatcher& interrupt) {
    const QDateTime written = QFileInfo(planPath).lastModified();
    const std::optional<QList<PlanLine>> lines = readPlanOrTell(planPath);
    if (!lines)
        return 2;
    // Only outputs that are there are probed, each with its input, all in one run of probes.
    QList<QPair<QString, QString>> pairs;
    // looked[k] is the plan index of the line whose files are pairs[k], so the two lists must grow
    // together.
    QList<qsizetype> looked;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const PlanLine& line = lines->at(i);
        if (!PlanLineDone::mayBeDone(line, written))
            continue;
        looked.append(i);
        pairs.append(
            {QFileInfo(line.input).absoluteFilePath(), QFileInfo(line.output).absoluteFilePath()});
    }
    const std::optional<QList<bool>> whole = wholeOutputs(app.probeSettings(), pairs, interrupt);
    if (!whole)
        return 128 + interrupt.signal();
    // Lines that were not probed keep false. With looked {1, 3} and answers {true, false}, only
    // done[1] turns true.
    QList<bool> done(lines->size(), false);
    for (qsizetype k = 0; k < looked.size(); ++k)
        done[looked.at(k)] = whole->at(k);
    // Numbered from 1, unlike done: {true, false, true, false} gives 2 and 4, so converted is 4 -
    // 2 = 2.
    QList<qsizetype> toDo;
    for (qsizetype i = 0; i < done.size(); ++i)
        if (!done.at(i))
            toDo.append(i + 1);

    const qsizetype converted = lines->size() - toDo.size();
    out(QStringLiteral("plan\t") + planIdentity(*lines));
    out(QStringLiteral("lines\t") + QString::number(lines->size()));
    out(QStringLiteral("converted\t") + QString::number(converted));
    out(QStringLiteral("to-do\t") + arrayIndexList(toDo));
    for (const ArrayPart& part : arrayParts(toDo))
        out(QStringLiteral("array\t%1\t%2").arg(part.offset).arg(part.indexes));
    const int total = static_cast<int>(lines->size()); // a cast in the call hides it from lupdate
    err(QCoreApplication::translate("quorvane-cli", "%1 of %n file(s) converted, %2 to do.",
                                    nullptr, total)
            .arg(converted)
            .arg(toDo.size()));
    return 0;
}
