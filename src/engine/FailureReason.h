#pragma once

#include "engine/EncoderReport.h"
#include "probe/VideoInfo.h"

#include <QString>

// Why a file of a batch was not converted, in the words shown under its "Failed." line. Each
// function gives empty text when there is nothing to report.
namespace FailureReason {

// The encoder could not be run at all (description: the runner's error).
QString encoderNotStarted(const QString& description);

// The encoder did not end by itself with status 0: its last error line, else how it ended.
QString encoderFailed(const EncoderReport& report);

// The encoder ended well; output is the probe of what it wrote. The output counts when it is
// playable and, when the source's duration is known, not shorter than the source by more than
// 5 %, at least a second (a quarter of a source shorter than four seconds). Durations compare
// to the millisecond where the probe gave them exactly.
QString outputRejected(const VideoInfo& source, const VideoInfo& output,
                       const EncoderReport& report);

QString cannotWriteFolder(const QString& error);
QString cannotName(const QString& error);

} // namespace FailureReason
