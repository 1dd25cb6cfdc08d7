#pragma once

#include "probe/VideoInfo.h"

#include <QByteArray>
#include <QString>

// One probed file as a compact JSON object on one line: path, duration (seconds), size
// (bytes), width, height, video_codec, audio_codec, ok, error; what is unknown is null.
QByteArray probeJsonLine(const QString& path, const VideoInfo& info);
