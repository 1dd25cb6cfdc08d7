#pragma once

#include "plan/PlanLine.h"
#include "probe/VideoInfo.h"

#include <QDateTime>

#include <optional>

// Whether a plan line's file is converted, decided from the files themselves: its planned
// output is there and whole. What a scheduler's log says is no proof (a task may have been
// killed after the encoder ended, or someone deleted the output since).
namespace PlanLineDone {

// Whether the output is worth probing: a regular file of this user's (not a link) at the line's
// output name.
// A line that may overwrite planned a name that may have held an older file, so there the
// file must also have been written after planWritten; without that time such a line is never
// taken as done. Relative names are taken from the working folder.
bool mayBeDone(const PlanLine& line, const std::optional<QDateTime>& planWritten);

// Given the probes of the line's input and of what sits at its output: the output plays and
// lasts as long as the conversion's own check asks.
bool isWhole(const VideoInfo& source, const VideoInfo& output);

} // namespace PlanLineDone
