#pragma once

#include "probe/ProbeSettings.h"
#include "probe/VideoInfo.h"

#include <QString>

#include <atomic>

namespace Probe {

// Asks the probe worker about one file and returns what it learned; never throws. A file that
// the worker has not read within the probe time limit is rejected and the worker replaced. It
// may run on any thread; once *stop turns true the worker is ended and the record
// says so. The caller waits meanwhile: an event loop's thread probes through a ProbeQueue.
VideoInfoPtr getVideoInfo(const QString& filePath, const ProbeSettings& settings,
                          const std::atomic_bool* stop = nullptr);

// The probe worker's program: `probe`, beside the encoder at encoderPath.
QString probeWorkerPath(const QString& encoderPath);

// Starts a probe worker in the background now, so the first probe finds it loaded.
void startProbeWorker(const ProbeSettings& settings);

// The check of a written output: as getVideoInfo, without FFmpeg's description of the file, on
// any thread, with settings copied before; once *stop turns true it ends.
VideoInfoPtr probeWrittenFile(const QString& filePath, const ProbeSettings& settings,
                              const std::atomic_bool* stop);

} // namespace Probe
