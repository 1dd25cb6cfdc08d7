#pragma once

#include "engine/Conversion.h"
#include "probe/VideoInfo.h"

#include <QString>

// The probe's parts beside getVideoInfo (Conversion.h).
namespace Conversion {

// The probe worker's program: `probe`, beside the encoder at encoderPath.
QString probeWorkerPath(const QString& encoderPath);

// Starts a probe worker in the background now, so the first probe finds it loaded.
void startProbeWorker(const ProbeSettings& settings);

// The check of a written output: as getVideoInfo, without FFmpeg's description of the file, on
// any thread, with settings copied before; once *stop turns true it ends.
VideoInfoPtr probeWrittenFile(const QString& filePath, const ProbeSettings& settings,
                              const std::atomic_bool* stop);

} // namespace Conversion
