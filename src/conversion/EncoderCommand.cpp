/*
 * Builds the encoder's call in two forms at once: a text with quoted paths, and an argument list
 * in which each path is a single entry. Both grow through the same builder calls, so their options
 * keep the same order: input, video options unless audio only, audio options, output.
 */
#include "conversion/EncoderCommand.h"

namespace {

// Collects the option text and the argument vector side by side.
class CommandBuilder {
  public:
    // Appends literal option text; its words (split at blanks) become arguments.
    void words(const QString& literal) {
        m_command.text += literal;
        // Lets callers pass an option and its value in one literal; a preset value containing
        // blanks therefore becomes several arguments, and an empty one adds none.
        const QStringList parts = literal.split(u' ', Qt::SkipEmptyParts);
        m_command.arguments += parts;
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

// Scales the percentage so that 256 stands for full volume, which makes 50% give 128. The -1 for
// 100% tells the caller to leave the volume option out; unlisted text falls back to 256.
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
                                   clsPreset& preset, const QString& destinationText) {
    CommandBuilder b;
    b.words(QStringLiteral(" -i "));
    b.path(inputPath);
    // Changes the caller's preset: the flag stays set after the call, and nothing here clears it.
    if (destinationText.contains(QStringLiteral("Audio")))
        preset.IsAudioOnly = true;
    if (!preset.IsAudioOnly) {
        b.words(QStringLiteral(" -vcodec ") + preset.vcodec);
        if (!preset.bKeepSize)
            b.words(QStringLiteral(" -s ") + preset.VideoWidth + u'x' + preset.VideoHight);
        if (!preset.AspRatio.contains(QStringLiteral("Keep")))
            b.words(QStringLiteral(" -aspect ") + preset.AspRatio);
        if (preset.VideoBitrate.contains(QStringLiteral("Keep")))
            b.words(QStringLiteral(" -sameq "));
        else
            b.words(QStringLiteral(" -b ") + preset.VideoBitrate);
        b.words(QStringLiteral(" -r ") + preset.FrameRate);
    }
    b.words(QStringLiteral(" -acodec ") + preset.acodec);
    const int volume = volumeValueFor(preset.AdjustVolume);
    if (volume >= 0)
        b.words(QStringLiteral(" -vol ") + QString::number(volume));
    if (preset.DisableAudio)
        b.words(QStringLiteral(" -an "));
    b.words(QStringLiteral(" -ab ") + preset.AudioBitrate);
    b.words(QStringLiteral(" -ac ") + preset.Channels);
    b.words(QStringLiteral(" -ar ") + preset.SampleRate);
    b.words(QStringLiteral(" -y  "));
    b.path(outputPath);
    return b.take();
}
