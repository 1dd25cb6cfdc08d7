/*
 * Converts one line of a plan and turns what came of it into an exit status. The line comes either
 * as text or as a number into a plan file, and both ways check their input first, answering 2
 * before anything is converted, then meet in runLine. There a session, a terminal view and the
 * planned conversion live just as long as the one file takes.
 */
#include "cli/RunJob.h"

#include "app/AppContext.h"
#include "base/VisibleText.h"
#include "cli/HostFile.h"
#include "cli/InterruptWatcher.h"
#include "cli/TerminalLines.h"
#include "cli/TerminalProgress.h"
#include "engine/BatchSession.h"
#include "plan/BatchPlan.h"
#include "plan/PlannedConversion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <cstdio>
#include <unistd.h>

namespace {

using TerminalLines::err;

// planWritten is the plan file's modification time, or nothing when the line came as text and
// there is no file to date.
int runLine(AppContext& app, const PlanLine& line, const std::optional<QDateTime>& planWritten,
            InterruptWatcher& interrupt) {
    BatchSession session;
    TerminalProgress view(::isatty(STDERR_FILENO) == 1);
    // The plan's run tells the summary of all its files.
    view.leaveOutSummary();
    // Before planned.run(), so that the view hears the session from its first signal.
    view.follow(session);
    PlannedConversion planned(
        line, session,
        BatchRequest::fromSettings(app.settings, app.probeSettings(), app.product.name));
    if (planWritten)
        planned.setPlanWritten(*planWritten);
    interrupt.setHandler([&planned] { planned.abort(); });
    const FileOutcome outcome = planned.run();
    // The handler holds a reference to planned, a local, so it is taken away before planned goes.
    interrupt.setHandler({});
    // Asked before the outcome is looked at: an interrupted job answers 128 + signal whatever the
    // outcome says, for example 130 after SIGINT (2).
    if (interrupt.interrupted())
        return 128 + interrupt.signal();
    if (planned.alreadyConverted()) {
        // Run again by a resumed array or by hand: nothing to do, and no failure either.
        err(QCoreApplication::translate("quorvane-cli", "Already converted: %1 is there and whole.")
                .arg(VisibleText::shown(outcome.outputPath)));
        return 0;
    }
    // Every other kind, not only Failed, ends in status 1.
    if (outcome.kind == FileOutcome::Kind::Done)
        return 0;
    // Run by GNU Parallel: which of its hosts it was.
    const QString host = qEnvironmentVariable("PARALLEL_SSHLOGIN");
    if (!host.isEmpty())
        err(QCoreApplication::translate("quorvane-cli", "  on host %1")
                .arg(VisibleText::shown(hostName(host))));
    return 1;
}

} // namespace

int runPlanLine(AppContext& app, const QString& text, InterruptWatcher& interrupt) {
    const Result<PlanLine> line = readPlanLine(text);
    if (!line) {
        err(QCoreApplication::translate("quorvane-cli", "Not a plan line: %1.").arg(line.reason()));
        return 2;
    }
    return runLine(app, *line, std::nullopt, interrupt);
}

std::optional<QList<PlanLine>> readPlanOrTell(const QString& planPath) {
    Result<QList<PlanLine>> lines = readPlanFile(planPath);
    if (!lines) {
        err(QCoreApplication::translate("quorvane-cli", "Can't read the plan \"%1\": %2.")
                .arg(VisibleText::shown(planPath), lines.reason()));
        return std::nullopt;
    }
    return std::move(*lines);
}

int runPlanFileLine(AppContext& app, const QString& planPath, const QString& number,
                    const QString& identity, InterruptWatcher& interrupt) {
    const QDateTime written = QFileInfo(planPath).lastModified();
    const std::optional<QList<PlanLine>> lines = readPlanOrTell(planPath);
    if (!lines)
        return 2;
    // An empty identity skips the check, and the line is then taken from the plan as it now
    // stands.
    if (!identity.isEmpty()) {
        const QString now = planIdentity(*lines);
        // Only the given id is trimmed and lowercased, so one pasted in capitals or with a
        // trailing newline still matches.
        if (now != identity.trimmed().toLower()) {
            err(QCoreApplication::translate(
                    "quorvane-cli",
                    "The plan \"%1\" is not the one submitted: its id is %2, not %3 (it was "
                    "replaced or edited since). Nothing converted; see --plan-status.")
                    .arg(VisibleText::shown(planPath), now, VisibleText::shown(identity)));
            return 2;
        }
    }
    bool ok = false;
    const qsizetype n = number.toLongLong(&ok);
    // Numbers count from 1: in a plan of 5 lines "5" takes index 4, while "0", "6" and "abc" are
    // refused.
    if (!ok || n < 1 || n > lines->size()) {
        err(QCoreApplication::translate("quorvane-cli",
                                        "The plan \"%1\" has files 1 to %2, not \"%3\".")
                .arg(VisibleText::shown(planPath))
                .arg(lines->size())
                .arg(VisibleText::shown(number)));
        return 2;
    }
    return runLine(app, lines->at(n - 1), written, interrupt);
}
