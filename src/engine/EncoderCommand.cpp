#include "engine/EncoderCommand.h"

namespace {

// Collects the option text and the argument vector side by side.
class CommandBuilder {
  public:
    // Appends literal option text without values; its words (split at blanks) become arguments.
    void words(const QString& literal) {
        m_command.text += literal;
        const QStringList parts = literal.split(u' ', Qt::SkipEmptyParts);
        m_command.arguments += parts;
    }
    // Appends " NAME VALUE". The value is one argument whatever it holds, so a preset's value
    // can never add options or inputs of its own; blanks around it are not part of it, and an
    // empty value leaves the option without one.
    void option(const QString& name, const QString& value) {
        m_command.text += u' ' + name + u' ' + value;
        m_command.arguments.append(name);
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty())
            m_command.arguments.append(trimmed);
    }
    // Appends a quoted path; the path is one argument.
    void path(const QString& path) {
        m_command.text += u'"' + path + u'"';
        m_command.arguments.append(path);
    }
    EncoderCommand take() { return std::move(m_command); }

  private:
    EncoderCommand m_command;
};

} // namespace

int volumeValueFor(const QString& adjustVolume) {
    if (adjustVolume.contains(QStringLiteral("100%")))
        return -1;
    static const struct {
        const char16_t* text;
        int value;
    } kVolumes[] = {{u"0%", 0},     {u"25%", 64},   {u"50%", 128},  {u"75%", 192},
                    {u"125%", 320}, {u"150%", 384}, {u"175%", 448}, {u"200%", 512}};
    for (const auto& v : kVolumes)
        if (adjustVolume == QStringView(v.text))
            return v.value;
    return 256;
}

EncoderCommand buildEncoderCommand(const QString& inputPath, const QString& outputPath,
                                   const Preset& preset, const QString& destinationText) {
    CommandBuilder b;
    b.words(QStringLiteral(" -i "));
    b.path(inputPath);
    if (!writesAudioOnly(preset, destinationText)) {
        b.option(QStringLiteral("-vcodec"), preset.videoCodec);
        if (!preset.keepSize)
            b.option(QStringLiteral("-s"), preset.videoWidth + u'x' + preset.videoHeight);
        if (!preset.aspectRatio.contains(QStringLiteral("Keep")))
            b.option(QStringLiteral("-aspect"), preset.aspectRatio);
        if (preset.videoBitrate.contains(QStringLiteral("Keep")))
            b.words(QStringLiteral(" -sameq "));
        else
            b.option(QStringLiteral("-b"), preset.videoBitrate);
        b.option(QStringLiteral("-r"), preset.frameRate);
    }
    b.option(QStringLiteral("-acodec"), preset.audioCodec);
    const int volume = volumeValueFor(preset.adjustVolume);
    if (volume >= 0)
        b.option(QStringLiteral("-vol"), QString::number(volume));
    if (preset.disableAudio)
        b.words(QStringLiteral(" -an "));
    b.option(QStringLiteral("-ab"), preset.audioBitrate);
    b.option(QStringLiteral("-ac"), preset.channels);
    b.option(QStringLiteral("-ar"), preset.sampleRate);
    b.words(QStringLiteral(" -y  "));
    b.path(outputPath);
    return b.take();
}
