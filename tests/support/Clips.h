#pragma once

#include "presets/Preset.h"

#include <QString>
#include <QStringList>

namespace clips {

// Writes a small test clip with the real FFmpeg (test pattern and, when asked, a tone).
// Returns false when FFmpeg failed.
bool makeClip(const QString& path, double seconds = 1.0,
              const QString& size = QStringLiteral("160x120"), bool withAudio = true);

// Writes a silent clip of one white picture of size, with the sample aspect ratio sar ("1",
// "64/45"), so a picture's edges stand out against black bars.
bool makeWhiteClip(const QString& path, const QString& size,
                   const QString& sar = QStringLiteral("1"));

// Writes a tone-only file.
bool makeAudio(const QString& path, double seconds = 1.0);

// Writes folder/name.m3u8, a plain file that FFmpeg reads for ever: a playlist whose only part
// is a pipe nobody writes into. Returns its path, empty when the pipe could not be made.
QString makeEndlessSource(const QString& folder, const QString& name);

// Runs the real ffmpeg with arguments (after -nostdin -y, quiet); true when it succeeded.
bool ffmpeg(const QStringList& arguments);

// "Small": MPEG-4 and AAC in MP4 at 160x120, fast to encode from the clips above.
PresetPtr smallPreset();

// Path of a test clip generated once per test process and shared (do not modify it).
QString sharedClip();

} // namespace clips
