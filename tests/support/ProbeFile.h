#pragma once

#include "engine/Conversion.h"

// One file probed with the settings in force, as the program's own probes do it.
inline VideoInfoPtr probeFile(const QString& path) {
    return Conversion::getVideoInfo(path, Conversion::ProbeSettings::current());
}
