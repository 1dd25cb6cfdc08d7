#include "presets/PresetValues.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace PresetValues {

namespace {

enum class Kind { WholeNumber, Rate, BitRate, AspectRatio, Name };

const QRegularExpression& patternOf(Kind kind) {
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression rate(QStringLiteral("^[0-9]+(\\.[0-9]+)?(/[0-9]+)?$"));
    static const QRegularExpression bitRate(QStringLiteral("^[0-9]+(\\.[0-9]+)?[kKM]?$"));
    static const QRegularExpression aspect(
        QStringLiteral("^[0-9]+(\\.[0-9]+)?([:/][0-9]+(\\.[0-9]+)?)?$"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    switch (kind) {
    case Kind::WholeNumber:
        return whole;
    case Kind::Rate:
        return rate;
    case Kind::BitRate:
        return bitRate;
    case Kind::AspectRatio:
        return aspect;
    case Kind::Name:
        break;
    }
    return name;
}

QString expectedText(Kind kind) {
    switch (kind) {
    case Kind::WholeNumber:
        return QCoreApplication::translate("PresetValues", "a whole number");
    case Kind::Rate:
        return QCoreApplication::translate("PresetValues", "a number of frames a second");
    case Kind::BitRate:
        return QCoreApplication::translate("PresetValues", "a bit rate");
    case Kind::AspectRatio:
        return QCoreApplication::translate("PresetValues", "an aspect ratio such as 16:9");
    case Kind::Name:
        break;
    }
    return QCoreApplication::translate("PresetValues",
                                       "a name of letters, digits, '_', '-' and '.'");
}

} // namespace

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
        Kind kind;
        bool mayKeep; // "Keep ..." asks for no option at all
    } values[] = {
        {"FrameWidth", preset.videoWidth, Kind::WholeNumber, false},
        {"FrameHeight", preset.videoHeight, Kind::WholeNumber, false},
        {"FrameRate", preset.frameRate, Kind::Rate, false},
        {"VideoBitrate", preset.videoBitrate, Kind::BitRate, true},
        {"AspRatio", preset.aspectRatio, Kind::AspectRatio, true},
        {"AudioFormat", preset.audioBitrate, Kind::BitRate, false},
        {"AudioChannels", preset.channels, Kind::WholeNumber, false},
        {"AudioFrequency", preset.sampleRate, Kind::WholeNumber, false},
        {"vcodec", preset.videoCodec, Kind::Name, false},
        {"acodec", preset.audioCodec, Kind::Name, false},
        {"ext", preset.extension, Kind::Name, false},
    };
    for (const auto& v : values) {
        if (v.mayKeep && v.value.contains(QStringLiteral("Keep")))
            continue;
        if (!isOneValue(v.value))
            return LooseValue{QString::fromLatin1(v.element), v.value, {}};
        const QString value = v.value.trimmed();
        if (!value.isEmpty() && !patternOf(v.kind).match(value).hasMatch())
            return LooseValue{QString::fromLatin1(v.element), v.value, expectedText(v.kind)};
    }
    return std::nullopt;
}

} // namespace PresetValues
