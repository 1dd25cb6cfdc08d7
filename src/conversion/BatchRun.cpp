#include "conversion/BatchRun.h"

#include "app/SettingsChoices.h"
#include "conversion/ProgressView.h"

namespace {

// Long enough to be read before the encoder's status lines take the detail line back.
constexpr int kRefusalShownMs = 6000;

QString levelName(PriorityLevel level) {
    return settingsChoices::priorityNames().value(static_cast<int>(level));
}

} // namespace

void BatchRun::requestAbort() {
    BatchAborted = true;
    AbortRequested = true;
}

void BatchRun::setPriority(int index) {
    Priority = priorityLevelAt(index);
    PendingPriorityClass = Priority;
}

void BatchRun::priorityApplied(const PriorityOutcome& outcome) {
    Priority = outcome.inForce;
    view.setPriorityIndex(static_cast<int>(outcome.inForce));
    if (outcome.applied())
        return;
    view.setDetail(
        QStringLiteral("Could not change the process priority to %1: %2. It stays at %3.")
            .arg(levelName(outcome.wanted), outcome.failure, levelName(outcome.inForce)));
    detailHeldUntil.setRemainingTime(kRefusalShownMs);
}
