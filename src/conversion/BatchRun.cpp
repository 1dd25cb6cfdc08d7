#include "conversion/BatchRun.h"

#include "base/NumberedError.h"
#include "conversion/ProgressView.h"
#include "conversion/TimingText.h"

#include <algorithm>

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
    clock.start(0);
}

void BatchRun::showFinished() {
    clock.update(TotalSeconds, TotalSeconds, m_wall.isValid() ? m_wall.elapsed() : 0);
    view.setTiming(
        timingText::batchTimingLine(FilePosition, FileCount, clock.elapsedSeconds(), std::nullopt));
    view.setFileBar(100);
}

void BatchRun::showTiming(double fileSecondsDone) {
    double fileSeconds = 0.0;
    if (CurrentVideo) {
        try {
            fileSeconds = CurrentVideo->getSeconds();
        } catch (const NumberedError&) {
            // No readable duration: the file's bar stays empty.
        }
    }
    fileSecondsDone = std::clamp(fileSecondsDone, 0.0, fileSeconds);
    clock.update(DoneSeconds + fileSecondsDone, TotalSeconds,
                 m_wall.isValid() ? m_wall.elapsed() : 0);
    view.setTiming(timingText::batchTimingLine(FilePosition, FileCount, clock.elapsedSeconds(),
                                               clock.secondsLeft()));
    view.setFileBar(fileSeconds > 0.0 ? static_cast<int>(fileSecondsDone * 100.0 / fileSeconds)
                                      : 0);
}
