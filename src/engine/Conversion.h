#pragma once

#include "engine/BatchInputs.h"
#include "engine/BatchResult.h"
#include "presets/Preset.h"
#include "probe/VideoInfo.h"
#include "probe/VideoProbe.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>

class ProbeService;

namespace Conversion {

// What a batch does once before its first file: deletes the output folder's log when clearLog
// is set (only the program's own, never one of inputs) and removes the files that ended runs of
// this user left behind (removeOwnLeftovers). notice: the line to show once when the folder's
// log.txt is not the program's own (the batch then keeps no log); clearFailure: why the old log
// could not be deleted (it stays and grows; the batch goes on). The batch queue does it as a
// batch starts.
struct BatchStart {
    QString notice;
    QString clearFailure;
};
BatchStart startBatch(const QString& outputFolderText, const BatchInputs& inputs, bool clearLog);

// Output path for inputPath in outputFolderText (blanks around it removed) with the preset's
// extension, adding "(new)" while the name is taken (unless overwriting); never the input's
// own path. A name is taken by anything there (a file, a folder, a link, dangling or not);
// overwriting replaces a file or a link, never a folder or one of inputs. A name in given (the
// outputs already named in the batch) is taken whatever is there: two files of one batch never
// share an output.
QString getOutputPath(const QString& inputPath, const QString& outputFolderText,
                      const Preset& preset, bool overwrite,
                      const BatchInputs& inputs = BatchInputs(),
                      const QSet<QString>& given = QSet<QString>());

// The message of a batch that could not do something at all ("Convert video error: ...").
QString convertErrorText(const QString& description);

// A file's line in the progress list while it converts, and the word that ends it.
QString convertingLine(const VideoInfo& video);
QString statusWord(FileOutcome::Kind kind);

} // namespace Conversion
