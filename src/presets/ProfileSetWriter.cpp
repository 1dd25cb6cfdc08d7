#include "presets/ProfileSetWriter.h"

#include "base/NumberedError.h"
#include "presets/PresetLibrary.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace ProfileSetWriter {

namespace {

using PresetLibrary::kLibraryUnwritable;

void writeProfile(QXmlStreamWriter& xml, const Preset& preset) {
    xml.writeStartElement(QStringLiteral("Profile"));
    const auto text = [&xml](const char* element, const QString& value) {
        xml.writeTextElement(QString::fromLatin1(element), value.trimmed());
    };
    text("Name", preset.name);
    // A kept size has no element of its own: both sizes are left empty.
    text("FrameWidth", preset.keepSize ? QString() : preset.videoWidth);
    text("FrameHeight", preset.keepSize ? QString() : preset.videoHeight);
    text("FrameRate", preset.frameRate);
    text("VideoBitrate", preset.videoBitrate);
    text("AspRatio", preset.aspectRatio);
    text("AudioFormat", preset.audioBitrate);
    text("AudioChannels", preset.channels);
    text("AudioFrequency", preset.sampleRate);
    text("AdjustVolume", preset.adjustVolume);
    text("DisbaleAudio", preset.disableAudio ? QStringLiteral("True") : QStringLiteral("False"));
    text("vcodec", preset.videoCodec);
    text("acodec", preset.audioCodec);
    text("ext", preset.extension);
    xml.writeEndElement();
}

} // namespace

void writeProfileSet(const QString& file, const PresetTable& presets) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw NumberedError(kLibraryUnwritable,
                            QCoreApplication::translate("ProfileSetWriter", "Can't write %1: %2")
                                .arg(file, out.errorString()));
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ProfileSet"));
    // Every preset names its own codecs; the file-level ones are required all the same.
    const Preset defaults;
    const Preset& first = presets.isEmpty() ? defaults : *presets.entries().constFirst().second;
    xml.writeTextElement(QStringLiteral("vcodec"), first.videoCodec);
    xml.writeTextElement(QStringLiteral("acodec"), first.audioCodec);
    xml.writeTextElement(QStringLiteral("ext"), first.extension);
    for (const auto& entry : presets)
        writeProfile(xml, *entry.second);
    xml.writeEndDocument();
    if (xml.hasError() || !out.commit())
        throw NumberedError(kLibraryUnwritable,
                            QCoreApplication::translate("ProfileSetWriter", "Can't write %1: %2")
                                .arg(file, out.errorString()));
}

} // namespace ProfileSetWriter
