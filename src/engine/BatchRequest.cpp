/*
 * Builds a batch's request from the start-up values and the current settings, and settles how many
 * files convert at once.
 */
#include "engine/BatchRequest.h"

#include "engine/Conversion.h"
#include "engine/ParallelJobs.h"
#include "settings/Settings.h"
#include "settings/SettingsChoices.h"

#include <algorithm>

BatchRequest BatchRequest::fromSettings(const Settings& settings, const ProbeSettings& probe,
                                        const QString& productName) {
    BatchRequest request;
    request.overwrite = settings.overwriteExisting();
    request.priority =
        priorityLevelAt(SettingsChoices::priorityListIndex(settings.priorityIndex()));
    request.whenDone = whenDoneAt(SettingsChoices::whenDoneListIndex(settings.whenDoneIndex()));
    request.encoderPath = probe.encoderPath;
    request.tempFolder = probe.tempFolder;
    request.workingFolder = probe.workingFolder;
    request.productName = productName;
    // At least one second: a setting of 0 or below becomes 1.
    request.noProgress = std::chrono::seconds(std::max<qint32>(1, settings.noProgressSeconds()));
    request.probeTimeLimit = probe.timeLimit;
    request.probes = probe.service;
    return request;
}

// A count above zero stands whatever the cores; otherwise the preset decides, and without one the
// answer is 1.
int BatchRequest::jobsFor(int cores) const {
    if (filesAtOnce > 0)
        return filesAtOnce;
    if (!preset)
        return 1;
    // Cores below 1 count as 1, and so does an automatic result below 1.
    return std::max(1, automaticJobs(*preset, destination, std::max(1, cores)));
}
