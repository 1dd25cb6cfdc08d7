/*
 * Carries the user's requests into the running batch and turns its progress into what the view
 * shows. Times come from one wall timer, passed to the clock as milliseconds since startClock, and
 * media progress is the durations of the earlier files plus the part of the current one. The
 * outcome of a priority change comes back through priorityApplied.
 */
#include "conversion/BatchRun.h"

#include "app/SettingsChoices.h"
#include "base/NumberedError.h"
#include "conversion/ProgressView.h"
#include "conversion/TimingText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Long enough to be read before the encoder's status lines take the detail line back.
constexpr int kRefusalShownMs = 6000;

QString levelName(PriorityLevel level) {
    return SettingsChoices::priorityNames().value(static_cast<int>(level));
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

void BatchRun::startClock() {
    m_wall.start();
    // The clock starts at 0 because later calls pass the time elapsed on m_wall, not a time of
    // day.
    clock.start(0);
}

void BatchRun::showFinished() {
    // Passing the total as done gives the final elapsed time even if the last progress report fell
    // short of the end.
    clock.update(TotalSeconds, TotalSeconds, m_wall.isValid() ? m_wall.elapsed() : 0);
    view.setTiming(
        TimingText::batchTimingLine(FilePosition, FileCount, clock.elapsedSeconds(), std::nullopt));
    view.setFileBar(100);
}

void BatchRun::showStopped() {
    if (FilePosition == 0) { // stopped before its first file
        view.setTiming(QString());
        return;
    }
    clock.update(DoneSeconds, TotalSeconds, m_wall.isValid() ? m_wall.elapsed() : 0);
    view.setTiming(
        TimingText::batchTimingLine(FilePosition, FileCount, clock.elapsedSeconds(), std::nullopt));
}

void BatchRun::showTiming(double fileSecondsDone) {
    double fileSeconds = 0.0;
    if (CurrentVideo) {
        try {
            fileSeconds = CurrentVideo->durationSeconds();
        } catch (const NumberedError&) {
            // No readable duration: the file's bar stays empty.
        }
    }
    const qint64 nowMs = m_wall.isValid() ? m_wall.elapsed() : 0;
    // Zero marks a new start for the clock, so it must be told before the update below for the
    // estimate to use this file's starting point.
    if (fileSecondsDone <= 0.0) // the file begins
        clock.fileStarted(DoneSeconds, nowMs);
    // Progress past the stated duration is cut to it; without a duration it becomes 0. With 300
    // seconds done before and 45 of 60 in this file, the clock gets 345 and the bar 75.
    fileSecondsDone = std::clamp(fileSecondsDone, 0.0, fileSeconds);
    clock.update(DoneSeconds + fileSecondsDone, TotalSeconds, nowMs);
    std::optional<qint64> left;
    // While files may still join, the total is too small and the time left would be understated,
    // so none is shown.
    if (const std::optional<double> exact = clock.secondsLeft(); exact && TotalComplete)
        left = std::llround(*exact);
    view.setTiming(
        TimingText::batchTimingLine(FilePosition, FileCount, clock.elapsedSeconds(), left));
    view.setFileBar(fileSeconds > 0.0 ? static_cast<int>(fileSecondsDone * 100.0 / fileSeconds)
                                      : 0);
}

void BatchRun::priorityApplied(const PriorityOutcome& outcome) {
    // Priority stays the user's choice: only this encoder keeps the level in force.
    view.setPriorityIndex(static_cast<int>(outcome.inForce));
    if (outcome.applied()) {
        // Forgetting the last refusal once a level applies lets the same refusal be told again
        // later.
        m_refusalTold.reset();
        return;
    }
    // Wanted level, level in force and failure text must all match for a refusal to count as
    // already told.
    if (m_refusalTold && m_refusalTold->wanted == outcome.wanted &&
        m_refusalTold->inForce == outcome.inForce && m_refusalTold->failure == outcome.failure)
        return;
    m_refusalTold = outcome;
    view.setDetail(
        QCoreApplication::translate(
            "BatchRun", "Could not change the process priority to %1: %2. It stays at %3.")
            .arg(levelName(outcome.wanted), outcome.failure, levelName(outcome.inForce)));
    detailHeldUntil.setRemainingTime(kRefusalShownMs);
}
