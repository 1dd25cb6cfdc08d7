#pragma once

#include "conversion/BatchHost.h"
#include "conversion/ProgressView.h"
#include "conversion/clsVideoInfo.h"

#include <QByteArray>
#include <QString>

namespace modConvert {

// Runs the encoder on one file and reads what it says; never throws.
VideoInfoPtr getVideoInfo(const QString& filePath);

// Converts appState().VideoList with the host's preset, one file after another.
void convertFiles(BatchHost& host, ProgressView& view);

// Output path for inputPath in outputFolderText (blanks around it removed) with
// CurrentPreset's extension, adding "(new)" while the name is taken (unless overwriting);
// never the input's own path. The first form reads appState().OverwriteExisting.
QString getOutputPath(const QString& inputPath, const QString& outputFolderText);
QString getOutputPath(const QString& inputPath, const QString& outputFolderText, bool overwrite);

// Converts one file with CurrentPreset to outputPath: logs the option text, runs the encoder
// at the view's priority and feeds its output to the progress parser. Returns whether the
// encoder ended by itself with status 0. Throws NumberedError (log, runner, no preset).
bool convertVideo(const clsVideoInfo& video, const QString& outputPath, BatchHost& host,
                  ProgressView& view);

// Handles one chunk of the encoder's output: logs it into outputFolderText's log and moves
// the view's detail line, bar and caption. A failing step is skipped; never throws.
void parseProgress(const QByteArray& chunk, ProgressView& view, const QString& outputFolderText);
// The same for the conversion that convertVideo is running; nothing outside one.
void parseProgress(const QByteArray& chunk);

} // namespace modConvert
