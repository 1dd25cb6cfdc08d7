/*
 * Turns a batch's raw progress into display values. Fields whose source is missing keep their
 * defaults, so a front end can tell "unchanged" from zero.
 */
#include "engine/ProgressShown.h"

#include "engine/TimingText.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

ProgressShown ProgressShown::of(const BatchProgress& progress, int barMaximum) {
    ProgressShown shown;
    shown.fileCount = progress.fileCount;
    if (progress.filePosition > 0)
        shown.timing = TimingText::batchTimingLine(progress.filePosition, progress.fileCount,
                                                   progress.elapsedSeconds, progress.secondsLeft);
    shown.filePercent = progress.filePercent;
    // Media time may run past the bar: 61.7 seconds on a bar of 60 gives 60. The inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow.
    if (progress.mediaSeconds)
        shown.barValue = static_cast<int>(std::clamp(std::nearbyint(*progress.mediaSeconds), 0.0,
                                                     double(std::max(barMaximum, 0))));
    if (progress.fraction)
        shown.percent = percentText(*progress.fraction);
    return shown;
}

QString initializingText() {
    return QCoreApplication::translate("ProgressShown", "Initializing ...");
}

QString percentText(double fraction) {
    return QLocale::system().toString(fraction * 100.0, 'f', 1) + u'%';
}
