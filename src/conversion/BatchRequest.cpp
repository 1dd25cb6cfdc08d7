/*
 * Fills a batch request from the application's settings and works out how many files to convert at
 * once.
 */
#include "conversion/BatchRequest.h"

#include "app/SettingsChoices.h"
#include "base/AppState.h"
#include "conversion/ParallelJobs.h"
#include "conversion/modConvert.h"

#include <algorithm>

BatchRequest BatchRequest::fromSettings() {
    const AppState& s = appState();
    BatchRequest request;
    request.overwrite = s.OverwriteExisting;
    request.priority = priorityLevelAt(settingsChoices::priorityListIndex(s.PriorityIndex));
    request.whenDone = settingsChoices::whenDoneListIndex(s.WhenDoneIndex);
    request.encoderPath = s.EncoderPath;
    request.tempFolder = s.TempFolder;
    request.workingFolder = s.AppFolder;
    request.productName = s.ProductName;
    // Zero or a negative setting becomes one second, so the limit is never empty.
    request.noProgress = std::chrono::seconds(std::max<qint32>(1, s.NoProgressSeconds));
    request.probeTimeLimit = modConvert::ProbeSettings::current().timeLimit;
    return request;
}

// A positive filesAtOnce wins whatever the cores; without a preset there is nothing to judge by,
// so one job runs. A core count of 0 is taken as 1.
int BatchRequest::jobsFor(int cores) const {
    if (filesAtOnce > 0)
        return filesAtOnce;
    if (!preset)
        return 1;
    return std::max(1, automaticJobs(*preset, destination, std::max(1, cores)));
}
