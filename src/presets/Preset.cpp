/*
 * Turns the stored width and height texts into a size, giving none unless both parse as positive
 * whole numbers.
 */
#include "presets/Preset.h"

std::optional<QSize> Preset::frameSize() const {
    if (keepSize)
        return std::nullopt;
    bool wideOk = false;
    bool highOk = false;
    const int width = videoWidth.trimmed().toInt(&wideOk);
    const int height = videoHeight.trimmed().toInt(&highOk);
    if (!wideOk || !highOk || width <= 0 || height <= 0)
        return std::nullopt;
    return QSize(width, height);
}
