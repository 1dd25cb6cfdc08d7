#pragma once

#include <QString>

class BatchRun;
struct FileOutcome;

namespace modConvert {

// Converts outcome.video with the run's CurrentPreset into a staged file beside its output name,
// checks what the encoder wrote and moves it into place. True once the output is in place at
// outcome.outputPath (moved on to the next free name when its name was taken meanwhile);
// otherwise nothing is left behind and reason says why (empty after an abort). Throws
// NumberedError from the log and the runner.
bool convertChecked(BatchRun& run, FileOutcome& outcome, QString& reason);

} // namespace modConvert
