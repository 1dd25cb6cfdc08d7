#pragma once

#include <QString>
#include <QStringList>

// The FFmpeg command the encoder would run for its options, asked of the encoder itself
// without converting anything.
struct FfmpegPreview {
    bool ok = false;
    QString command; // one line, its words quoted for a POSIX shell
    QString notes;   // what the encoder said besides: adjusted values, or why it refused
};

FfmpegPreview previewFfmpegCommand(const QString& encoder, const QStringList& options);
