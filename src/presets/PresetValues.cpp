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

std::optional<LooseValue> firstLooseValue(const clsPreset& preset) {
    const struct {
        const char* element;
        const QString& value;
        bool mayKeep; // "Keep ..." asks for no option at all
    } values[] = {
        {"FrameWidth", preset.VideoWidth, false},
        {"FrameHeight", preset.VideoHight, false},
        {"FrameRate", preset.FrameRate, false},
        {"VideoBitrate", preset.VideoBitrate, true},
        {"AspRatio", preset.AspRatio, true},
        {"AudioFormat", preset.AudioBitrate, false},
        {"AudioChannels", preset.Channels, false},
        {"AudioFrequency", preset.SampleRate, false},
        {"vcodec", preset.vcodec, false},
        {"acodec", preset.acodec, false},
        {"ext", preset.ext, false},
    };
    for (const auto& v : values) {
        if (v.mayKeep && v.value.contains(QStringLiteral("Keep")))
            continue;
        if (!isOneValue(v.value))
            return LooseValue{QString::fromLatin1(v.element), v.value};
    }
    // The extension ends the output's file name: it must not lead out of the output folder.
    if (preset.ext.contains(u'/'))
        return LooseValue{QStringLiteral("ext"), preset.ext};
    return std::nullopt;
}

} // namespace PresetValues
