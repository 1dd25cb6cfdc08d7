#pragma once

#include "presets/LoadedPresets.h"
#include "probe/ProbeService.h"
#include "probe/ProbeSettings.h"
#include "settings/ProductInfo.h"
#include "settings/ProgramFolders.h"
#include "settings/Settings.h"

// What a front end's start-up finds and loads (Configuration::initApplication), owned by the
// front end for its whole run and handed to the parts that need it.
struct AppContext {
    ProductInfo product;
    ProgramFolders folders;
    Settings settings;
    LoadedPresets presets{product, folders};
    ProbeService probes;

    // What a probe of this run needs, with the default time limit.
    ProbeSettings probeSettings() {
        return {folders.encoderPath, folders.tempFolder, folders.programFolder,
                kDefaultProbeTimeLimit, &probes};
    }
};
