#include "engine/ParallelJobs.h"

#include "engine/EncoderCommand.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr qint64 kSmallPixels = 640 * 480;

// A kept size is the source's, which may be anything.
bool smallPicture(const Preset& preset) {
    const std::optional<QSize> size = preset.frameSize();
    return size && qint64{size->width()} * size->height() <= kSmallPixels;
}

// Encoders of these formats spread one picture over every core by themselves (libx264,
// libx265, libvpx-vp9 and the hardware ones named after the format).
bool usesEveryCore(const QString& vcodec) {
    static const QRegularExpression formats(QStringLiteral("264|265|hevc|vp9"),
                                            QRegularExpression::CaseInsensitiveOption);
    return formats.match(vcodec).hasMatch();
}

} // namespace

int automaticJobs(const Preset& preset, const QString& destinationText, int cores) {
    cores = std::max(cores, 1);
    if (writesAudioOnly(preset, destinationText) || smallPicture(preset))
        return cores;
    if (usesEveryCore(preset.videoCodec))
        return 1;
    return std::max(cores / 2, 1);
}
