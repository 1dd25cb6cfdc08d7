/*
 * Turns a list of input files into a plan file. writeBatchPlan first refuses a plan path it must
 * not replace, then planFiles probes the inputs and hands those that loaded to planBatch, and
 * writePlanOrTell stores the resulting lines. Rejected files are told one by one and counted for
 * the exit status, while an interruption during the probes ends the run before the plan is
 * written.
 */
#include "cli/PlanWriting.h"

#include "app/AppContext.h"
#include "base/VisibleText.h"
#include "cli/InterruptWatcher.h"
#include "cli/OrderedProbe.h"
#include "cli/TerminalLines.h"
#include "engine/BatchInputs.h"
#include "plan/BatchPlan.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using TerminalLines::err;

std::optional<QList<PlanLine>> planFiles(const ProbeSettings& probe, const QStringList& files,
                                         const BatchChoice& choice, bool overwrite,
                                         InterruptWatcher& interrupt, qsizetype* rejected) {
    QStringList paths;
    for (const QString& file : files)
        paths.append(QFileInfo(file).absoluteFilePath());
    // Filled in the order the callback is called. Its index counts in paths, so planBatch gets
    // absolute input paths whatever form the caller used.
    QStringList loaded;
    *rejected = 0;
    const bool whole =
        probeInOrder(probe, paths, interrupt, [&](qsizetype index, const VideoInfoPtr& info) {
            if (info->isValid) {
                loaded.append(paths.at(index));
                return;
            }
            ++*rejected;
            err(info->rejection());
        });
    // An interrupted probe gives no partial plan, though *rejected may already have counted some
    // files.
    if (!whole)
        return std::nullopt;
    return planBatch(
        loaded, PlanRequest{choice.outputFolder, choice.destination, choice.preset, overwrite});
}

bool writePlanOrTell(const QString& planPath, const QList<PlanLine>& lines) {
    const Outcome written = writePlanFile(planPath, lines);
    if (!written)
        err(QCoreApplication::translate("quorvane-cli", "Can't write the plan \"%1\": %2.")
                .arg(VisibleText::shown(planPath), written.reason()));
    return written.ok();
}

int writeBatchPlan(AppContext& app, const QString& planPath, const QStringList& files,
                   const BatchChoice& choice, bool overwrite, InterruptWatcher& interrupt) {
    // The plan never lands on one of the files it plans, nor on a file that is not a plan.
    if (BatchInputs(files).contains(planPath) || !mayReplaceWithPlan(planPath)) {
        // Checked before the probes, so a refused path ends the run without starting them.
        err(QCoreApplication::translate("quorvane-cli",
                                        "\"%1\" is not a plan: it is left as it is and no plan "
                                        "is written.")
                .arg(VisibleText::shown(planPath)));
        return 2;
    }
    qsizetype rejected = 0;
    const std::optional<QList<PlanLine>> lines =
        planFiles(app.probeSettings(), files, choice, overwrite, interrupt, &rejected);
    if (!lines)
        return 128 + interrupt.signal();
    if (!writePlanOrTell(planPath, *lines))
        return 2;
    const int planned = static_cast<int>(lines->size()); // a cast in the call hides it from lupdate
    // The id goes with the array's tasks (--plan-id): they refuse the plan once it changes.
    err(QCoreApplication::translate("quorvane-cli", "%n file(s) planned in \"%1\" (plan id %2).",
                                    nullptr, planned)
            .arg(VisibleText::shown(planPath), planIdentity(*lines)));
    // Files that could not be loaded do not stop the plan: of 5 files with 2 rejected, the other 3
    // go to planBatch and the status is 1.
    return rejected > 0 ? 1 : 0;
}
