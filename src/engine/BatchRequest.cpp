#include "engine/BatchRequest.h"

#include "engine/Conversion.h"
#include "engine/ParallelJobs.h"
#include "settings/AppState.h"
#include "settings/SettingsChoices.h"

#include <algorithm>

BatchRequest BatchRequest::fromSettings() {
    const AppState& s = appState();
    BatchRequest request;
    request.overwrite = s.overwriteExisting;
    request.priority = priorityLevelAt(SettingsChoices::priorityListIndex(s.priorityIndex));
    request.whenDone = whenDoneAt(SettingsChoices::whenDoneListIndex(s.whenDoneIndex));
    request.encoderPath = s.encoderPath;
    request.tempFolder = s.tempFolder;
    request.workingFolder = s.appFolder;
    request.productName = s.productName;
    request.noProgress = std::chrono::seconds(std::max<qint32>(1, s.noProgressSeconds));
    request.probeTimeLimit = Conversion::ProbeSettings::current().timeLimit;
    return request;
}

int BatchRequest::jobsFor(int cores) const {
    if (filesAtOnce > 0)
        return filesAtOnce;
    if (!preset)
        return 1;
    return std::max(1, automaticJobs(*preset, destination, std::max(1, cores)));
}
