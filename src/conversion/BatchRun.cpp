#include "conversion/BatchRun.h"

void BatchRun::requestAbort() {
    BatchAborted = true;
    AbortRequested = true;
}

void BatchRun::setPriority(int index) {
    Priority = priorityLevelAt(index);
    PendingPriorityClass = Priority;
}
