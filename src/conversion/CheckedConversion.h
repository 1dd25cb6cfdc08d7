#pragma once

#include "conversion/VideoInfo.h"

#include <QString>

#include <functional>
#include <memory>

class BatchRun;
class StagedOutput;
struct FileOutcome;
namespace PipedRun {
struct StartedProcess;
}

namespace Conversion {

// The next file's conversion, started while the file before it is checked so that its
// encoder's start-up overlaps the check. It shows and logs nothing until its file's turn; its
// output waits in the encoder's pipe meanwhile. Dropped untaken, its encoder is ended and its
// staged file removed.
struct EarlyConversion {
    EarlyConversion();
    ~EarlyConversion();
    EarlyConversion(const EarlyConversion&) = delete;
    EarlyConversion& operator=(const EarlyConversion&) = delete;

    VideoInfoPtr video;
    QString outputPath;
    std::unique_ptr<StagedOutput> staged;
    std::unique_ptr<PipedRun::StartedProcess> process;
};

// The batch's next file once this one's encoder has ended, or null when none is known yet.
using NextVideo = std::function<VideoInfoPtr()>;

// Converts outcome.video with the run's CurrentPreset into a staged file beside its output name,
// checks what the encoder wrote and moves it into place. True once the output is in place at
// outcome.outputPath (moved on to the next free name when its name was taken meanwhile);
// otherwise nothing is left behind and reason says why (empty after an abort). Throws
// NumberedError from the log and the runner.
// early: the conversion started ahead; taken over when it is this file's, otherwise dropped.
// While this file's output is checked, the next file's conversion is started into it.
bool convertChecked(BatchRun& run, FileOutcome& outcome, QString& reason,
                    std::unique_ptr<EarlyConversion>& early, const NextVideo& nextVideo);

} // namespace Conversion
