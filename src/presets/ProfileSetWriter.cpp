#include "presets/ProfileSetWriter.h"

#include "base/NumberedError.h"
#include "presets/modPreset.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace profileSetWriter {

namespace {

using modPreset::kLibraryUnwritable;

void writeProfile(QXmlStreamWriter& xml, const clsPreset& preset) {
    xml.writeStartElement(QStringLiteral("Profile"));
    const auto text = [&xml](const char* element, const QString& value) {
        xml.writeTextElement(QString::fromLatin1(element), value.trimmed());
    };
    text("Name", preset.Name);
    // A kept size has no element of its own: both sizes are left empty.
    text("FrameWidth", preset.bKeepSize ? QString() : preset.VideoWidth);
    text("FrameHeight", preset.bKeepSize ? QString() : preset.VideoHight);
    text("FrameRate", preset.FrameRate);
    text("VideoBitrate", preset.VideoBitrate);
    text("AspRatio", preset.AspRatio);
    text("AudioFormat", preset.AudioBitrate);
    text("AudioChannels", preset.Channels);
    text("AudioFrequency", preset.SampleRate);
    text("AdjustVolume", preset.AdjustVolume);
    text("DisbaleAudio", preset.DisableAudio ? QStringLiteral("True") : QStringLiteral("False"));
    text("vcodec", preset.vcodec);
    text("acodec", preset.acodec);
    text("ext", preset.ext);
    xml.writeEndElement();
}

} // namespace

void writeProfileSet(const QString& file, const PresetTable& presets) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw NumberedError(kLibraryUnwritable,
                            QCoreApplication::translate("profileSetWriter", "Can't write %1: %2")
                                .arg(file, out.errorString()));
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ProfileSet"));
    // Every preset names its own codecs; the file-level ones are required all the same.
    const clsPreset defaults;
    const clsPreset& first = presets.isEmpty() ? defaults : *presets.entries().constFirst().second;
    xml.writeTextElement(QStringLiteral("vcodec"), first.vcodec);
    xml.writeTextElement(QStringLiteral("acodec"), first.acodec);
    xml.writeTextElement(QStringLiteral("ext"), first.ext);
    for (const auto& entry : presets)
        writeProfile(xml, *entry.second);
    xml.writeEndDocument();
    if (xml.hasError() || !out.commit())
        throw NumberedError(kLibraryUnwritable,
                            QCoreApplication::translate("profileSetWriter", "Can't write %1: %2")
                                .arg(file, out.errorString()));
}

} // namespace profileSetWriter
