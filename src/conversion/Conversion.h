#pragma once

#include "conversion/BatchInputs.h"
#include "conversion/BatchResult.h"
#include "conversion/EncoderReport.h"
#include "conversion/VideoInfo.h"
#include "presets/Preset.h"

#include <QByteArray>
#include <QSet>
#include <QString>

class BatchHost;
class BatchRun;
class ProbeQueue;
class ProgressView;
namespace PipedRun {
struct StartedProcess;
}

#include <atomic>
#include <chrono>

namespace Conversion {

// The probe time limit: generous, since a slow disk or network share may take a while.
inline constexpr std::chrono::milliseconds kDefaultProbeTimeLimit{30000};
void setProbeTimeLimit(std::chrono::milliseconds limit);

// What a probe reads of the start-up values, copied once so that probes may run on other
// threads while the window goes on. The probe worker lies beside the encoder.
struct ProbeSettings {
    QString encoderPath;
    QString tempFolder;
    QString workingFolder;
    std::chrono::milliseconds timeLimit = kDefaultProbeTimeLimit;

    static ProbeSettings current();
};

// Asks the probe worker about one file and returns what it learned; never throws. A file that
// the worker has not read within the probe time limit is rejected and the worker replaced. The
// second form may run on any thread; once *stop turns true the worker is ended and the record
// says so.
VideoInfoPtr getVideoInfo(const QString& filePath);
VideoInfoPtr getVideoInfo(const QString& filePath, const ProbeSettings& settings,
                          const std::atomic_bool* stop = nullptr);

// Converts appState().videoList with the host's preset, one file after another, and returns
// how each file ended (nothing started when the list is empty). Each output is written to a
// staged file beside its name and moved into place only once it plays for the source's
// duration; the next file's encoder starts while that check runs, but nothing of it shows or is
// logged before its turn. arriving (optional): a queue still probing further files, which join the batch
// after the list, in its order, as they are known; the host hears of the files it rejects.
// Until every answer is in, the batch's total is not known: no percentage or time left is
// shown then.
BatchResult convertFiles(BatchHost& host, ProgressView& view, ProbeQueue* arriving = nullptr);

// What a batch does once before its first file: counts itself in RunCount (and saves it), at
// every fifth batch deletes the output folder's log (only the program's own, never one of
// inputs), and removes the files that ended runs of this user left behind (removeOwnLeftovers).
// Returns the line to show once when the folder's log.txt is not the program's own (the batch
// then keeps no log), else empty. convertFiles does it, unless its host says the batch is a
// part of a larger one.
QString startBatch(const QString& outputFolderText, const BatchInputs& inputs);

// Output path for inputPath in outputFolderText (blanks around it removed) with the preset's
// extension, adding "(new)" while the name is taken (unless overwriting); never the input's
// own path. A name is taken by anything there (a file, a folder, a link, dangling or not);
// overwriting replaces a file or a link, never a folder or one of inputs. A name in given (the
// outputs already named in the batch) is taken whatever is there: two files of one batch never
// share an output. The first form follows the OverwriteExisting setting.
QString getOutputPath(const QString& inputPath, const QString& outputFolderText,
                      const Preset& preset);
QString getOutputPath(const QString& inputPath, const QString& outputFolderText,
                      const Preset& preset, bool overwrite,
                      const BatchInputs& inputs = BatchInputs(),
                      const QSet<QString>& given = QSet<QString>());

// Converts one file with the batch's CurrentPreset to outputPath: logs the option text, runs
// the encoder at the batch's priority and feeds its output to the progress parser. Returns
// what the encoder said and how it ended. Throws NumberedError (log, runner, no preset).
// started (optional): this very encoder run, started ahead; it is taken over.
EncoderReport convertVideo(const VideoInfo& video, const QString& outputPath, BatchRun& run,
                           PipedRun::StartedProcess* started = nullptr);

// A file's line in the progress list while it converts, and the word that ends it.
QString convertingLine(const VideoInfo& video);
QString statusWord(FileOutcome::Kind kind);

// Handles one chunk of the encoder's output: logs it into the output folder's log and moves
// the view's detail line, bar and caption. A failing step is skipped; never throws.
void parseProgress(const QByteArray& chunk, BatchRun& run);

} // namespace Conversion
