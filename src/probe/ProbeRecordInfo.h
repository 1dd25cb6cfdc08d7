#pragma once

#include "probe/ProbeRecord.h"
#include "probe/VideoInfo.h"

// Puts what the probe worker learned into the record the rest of the program reads, as the
// encoder printed it before: the duration rounded to the hundredth, the frame size of the first
// video stream that has one, the first video and audio streams' codecs, and FFmpeg's description
// as rawInfo. Validity is the caller's.
void fillFromProbeRecord(VideoInfo& info, const ProbeRecord& record);
