#pragma once

#include "engine/BatchResult.h"

#include <QString>

// What the input file list tells of a file's last conversion, beside its row.
namespace LastOutcome {

// "Converted to /out/clip.mp4", "Not converted: the reason", "Aborted", "Not converted: the
// batch was aborted before this file".
QString text(const FileOutcome& outcome);

} // namespace LastOutcome
