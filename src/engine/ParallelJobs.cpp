#include "engine/ParallelJobs.h"

#include "engine/EncoderCommand.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr qint64 kSmallPixels = 640 * 480;

bool smallPicture(const Preset& preset) {
    if (preset.keepSize)
        return false; // the source's size, which may be anything
    bool wideOk = false;
    bool highOk = false;
    const qint64 width = preset.videoWidth.trimmed().toLongLong(&wideOk);
    const qint64 height = preset.videoHeight.trimmed().toLongLong(&highOk);
    return wideOk && highOk && width > 0 && height > 0 && width * height <= kSmallPixels;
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
