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

// Output path for inputPath in outputFolderText with CurrentPreset's extension, adding
// "(new)" while the name is taken (unless overwriting); never the input's own path.
QString getOutputPath(const QString& inputPath, const QString& outputFolderText);

// Converts one file with CurrentPreset to outputPath.
void convertVideo(const clsVideoInfo& video, const QString& outputPath);

// Handles one chunk of the encoder's output during a conversion.
void parseProgress(const QByteArray& chunk);

} // namespace modConvert
