/*
 * Decides whether a conversion yields sound alone: the preset's flag or a case-sensitive "Audio"
 * in the destination's name is enough.
 */
#include "presets/AudioOnly.h"

bool isAudioDestination(const QString& destination) {
    return destination.contains(QStringLiteral("Audio"), Qt::CaseSensitive);
}

bool writesAudioOnly(const Preset& preset, const QString& destination) {
    return preset.isAudioOnly || isAudioDestination(destination);
}
