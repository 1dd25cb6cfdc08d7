#pragma once

#include "presets/Preset.h"

#include <QString>

// Whether a destination is one for sound alone: its name says "Audio".
bool isAudioDestination(const QString& destination);

// Whether a conversion with preset for destination writes sound alone, no picture.
bool writesAudioOnly(const Preset& preset, const QString& destination);
