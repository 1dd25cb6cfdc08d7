#include "presets/PresetValues.h"

namespace PresetValues {

bool isOneValue(const QString& text) {
    const QString value = text.trimmed();
    if (value.startsWith(u'-'))
        return false;
    for (const QChar c : value)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

std::optional<LooseValue> firstLooseValue(const Preset& preset) {
    const struct {
        const char* element;
        const QString& value;
        bool mayKeep; // "Keep ..." asks for no option at all
    } values[] = {
        {"FrameWidth", preset.videoWidth, false},
        {"FrameHeight", preset.videoHeight, false},
        {"FrameRate", preset.frameRate, false},
        {"VideoBitrate", preset.videoBitrate, true},
        {"AspRatio", preset.aspectRatio, true},
        {"AudioFormat", preset.audioBitrate, false},
        {"AudioChannels", preset.channels, false},
        {"AudioFrequency", preset.sampleRate, false},
        {"vcodec", preset.videoCodec, false},
        {"acodec", preset.audioCodec, false},
        {"ext", preset.extension, false},
    };
    for (const auto& v : values) {
        if (v.mayKeep && v.value.contains(QStringLiteral("Keep")))
            continue;
        if (!isOneValue(v.value))
            return LooseValue{QString::fromLatin1(v.element), v.value};
    }
    // The extension ends the output's file name: it must not lead out of the output folder.
    if (preset.extension.contains(u'/'))
        return LooseValue{QStringLiteral("ext"), preset.extension};
    return std::nullopt;
}

} // namespace PresetValues
