/*
 * Turns a table of presets into XML: a ProfileSet element with the file-level defaults first and
 * then one Profile element for each preset, in table order. The PresetFields list decides which
 * elements are written and in what order. The XML goes through a QSaveFile, whose commit puts the
 * finished result in place of the old file.
 */
#include "presets/ProfileSetWriter.h"

#include "presets/PresetFields.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace ProfileSetWriter {

namespace {

// Both values go into one arg call, so a "%2" inside the file name stays as it is.
Failure cannotWrite(const QString& file, const QSaveFile& out) {
    return Failure{QCoreApplication::translate("ProfileSetWriter", "Can't write %1: %2")
                       .arg(file, out.errorString())};
}

void writeProfile(QXmlStreamWriter& xml, const Preset& preset) {
    xml.writeStartElement(QStringLiteral("Profile"));
    for (const PresetFields::Field& field : PresetFields::all()) {
        if (!field.inFiles)
            continue;
        QString value;
        if (field.flag)
            value = PresetFields::flagText(preset.*field.flag);
        // A kept size has no element of its own: both sizes are left empty.
        else if (!preset.keepSize ||
                 (field.text != &Preset::videoWidth && field.text != &Preset::videoHeight))
            value = (preset.*field.text).trimmed();
        xml.writeTextElement(QString::fromLatin1(field.element), value);
    }
    xml.writeEndElement();
}

} // namespace

Outcome writeProfileSet(const QString& file, const PresetTable& presets) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return cannotWrite(file, out);
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ProfileSet"));
    // Every preset names its own codecs; the file-level ones are required all the same.
    const Preset defaults;
    const Preset& first = presets.isEmpty() ? defaults : *presets.entries().constFirst().second;
    for (const PresetFields::Field& field : PresetFields::all())
        if (field.fileDefault)
            xml.writeTextElement(QString::fromLatin1(field.element), first.*field.text);
    for (const auto& entry : presets)
        writeProfile(xml, *entry.second);
    xml.writeEndDocument();
    // After an XML error commit is not reached, and the QSaveFile drops its temporary file when it
    // goes out of scope.
    if (xml.hasError() || !out.commit())
        return cannotWrite(file, out);
    return {};
}

} // namespace ProfileSetWriter
