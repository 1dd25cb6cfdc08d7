#pragma once

#include "presets/Preset.h"

#include <QString>

// How many files of a batch convert at once when the choice is left to the program, on a
// machine with cores processor cores. Sound alone and small pictures (at most 640x480 pixels)
// take one encoder per core. Large pictures (or the source's own size) in H.264, HEVC or VP9
// go one at a time: their encoders already keep every core busy. Other large pictures take one
// encoder per two cores. Never less than one.
int automaticJobs(const Preset& preset, const QString& destinationText, int cores);
