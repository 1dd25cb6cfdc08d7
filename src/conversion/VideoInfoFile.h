#pragma once

#include "conversion/VideoInfo.h"

#include <QString>

// What the probe learned about a file, kept in a file of its own so that another process of
// the program can take it over instead of probing the file again.
namespace VideoInfoFile {

// False when the file could not be written.
bool write(const QString& path, const VideoInfo& info);
// The record in path; null when the file is missing, not such a record or damaged.
VideoInfoPtr read(const QString& path, QString* error = nullptr);

} // namespace VideoInfoFile
