#pragma once

#include "engine/Conversion.h"
#include "probe/VideoInfo.h"

#include <QStringList>

#include <functional>

class InterruptWatcher;

// Probes paths several at a time (with probe) and calls each with every answer, in the order of
// paths. Returns false when an interrupt stopped it (later answers are not handed on).
bool probeInOrder(const ProbeSettings& probe, const QStringList& paths, InterruptWatcher& interrupt,
                  const std::function<void(qsizetype index, const VideoInfoPtr& info)>& each);
