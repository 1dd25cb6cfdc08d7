#include "presets/PresetLibrary.h"

#include "base/NumberedError.h"
#include "base/RegularFile.h"
#include "base/VisibleText.h"
#include "encoder/OutputContainers.h"
#include "platform/DesktopSeam.h"
#include "presets/LoadedPresets.h"
#include "presets/PresetValues.h"
#include "presets/UserPresets.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>

namespace PresetLibrary {

namespace {

// One child element of a Profile: its name as written and its trimmed text.
struct ProfileChild {
    QString element;
    QString value;
};

// What a library file says, gathered from the whole document before any record is built:
// a file that is not well-formed gives no presets at all, and the file-level values count
// wherever they stand among the Profile elements.
struct ProfileSetDocument {
    std::optional<QString> audioCodec;
    std::optional<QString> videoCodec;
    std::optional<QString> extension;
    QList<QList<ProfileChild>> profiles;
};

// Reads to the end of the current element, which lies depth levels deep, and gives the text of
// it and of all its descendants, trimmed. Counted here rather than left to Qt's own reading of
// nested text, which recurses once per level: a deep enough file would exhaust the stack.
QString elementText(QXmlStreamReader& xml, int depth, const QString& file) {
    QString text;
    int level = depth;
    while (level >= depth && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++level > kMaxNesting)
                throw NumberedError(
                    kLibraryNestedTooDeep,
                    QCoreApplication::translate(
                        "PresetLibrary", "%1 nests elements more than %2 levels deep (line %3).")
                        .arg(file, QString::number(kMaxNesting),
                             QString::number(xml.lineNumber())));
            break;
        case QXmlStreamReader::EndElement:
            --level;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += xml.text();
            break;
        default:
            break;
        }
    }
    return text.trimmed();
}

// Levels of the elements that the reader looks at: the root's children and a preset's values.
constexpr int kFileLevel = 2;
constexpr int kValueLevel = 3;

QList<ProfileChild> readProfileChildren(QXmlStreamReader& xml, const QString& file) {
    QList<ProfileChild> children;
    while (xml.readNextStartElement()) {
        QString element = xml.qualifiedName().toString();
        children.append({std::move(element), elementText(xml, kValueLevel, file)});
    }
    return children;
}

void keepFirst(std::optional<QString>& slot, QString value) {
    if (!slot)
        slot = std::move(value);
}

ProfileSetDocument parseDocument(const QByteArray& bytes, const QString& file) {
    ProfileSetDocument doc;
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        const bool isProfileSet = xml.qualifiedName() == QLatin1String("ProfileSet");
        while (xml.readNextStartElement()) {
            const QStringView name = xml.qualifiedName();
            if (!isProfileSet)
                elementText(xml, kFileLevel, file);
            else if (name == QLatin1String("Profile"))
                doc.profiles.append(readProfileChildren(xml, file));
            else if (name == QLatin1String("acodec"))
                keepFirst(doc.audioCodec, elementText(xml, kFileLevel, file));
            else if (name == QLatin1String("vcodec"))
                keepFirst(doc.videoCodec, elementText(xml, kFileLevel, file));
            else if (name == QLatin1String("ext"))
                keepFirst(doc.extension, elementText(xml, kFileLevel, file));
            else
                elementText(xml, kFileLevel, file);
        }
    }
    // Whatever follows the root must be well-formed too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        throw NumberedError(
            kLibraryNotWellFormed,
            QCoreApplication::translate("PresetLibrary", "%1 is not well-formed XML (line %2): %3")
                .arg(file, QString::number(xml.lineNumber()), xml.errorString()));
    return doc;
}

// "True" or "False" in any letter case, or a decimal number (zero is false).
std::optional<bool> parseBoolean(const QString& text) {
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression decimal(
        QStringLiteral(R"(\A[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)\z)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    return text.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

using TextProperty = QString Preset::*;

std::optional<TextProperty> textPropertyFor(const QString& element) {
    static const struct {
        const char* element;
        TextProperty property;
    } kTextChildren[] = {
        {"Name", &Preset::name},
        {"FrameWidth", &Preset::videoWidth},
        {"FrameHeight", &Preset::videoHeight},
        {"FrameRate", &Preset::frameRate},
        {"VideoBitrate", &Preset::videoBitrate},
        {"AudioFormat", &Preset::audioBitrate},
        {"AudioChannels", &Preset::channels},
        {"AudioFrequency", &Preset::sampleRate},
        {"AspRatio", &Preset::aspectRatio},
        {"AdjustVolume", &Preset::adjustVolume},
        {"vcodec", &Preset::videoCodec},
        {"acodec", &Preset::audioCodec},
        {"ext", &Preset::extension},
    };
    for (const auto& child : kTextChildren)
        if (element == QLatin1String(child.element))
            return child.property;
    return std::nullopt;
}

PresetPtr buildPreset(const ProfileSetDocument& doc, const QList<ProfileChild>& children,
                      const QString& file) {
    auto preset = std::make_shared<Preset>();
    preset->videoCodec = *doc.videoCodec;
    preset->audioCodec = *doc.audioCodec;
    preset->extension = *doc.extension;
    for (const ProfileChild& child : children) {
        if (const auto property = textPropertyFor(child.element)) {
            (*preset).*(*property) = child.value;
        } else if (child.element == QLatin1String("DisbaleAudio")) {
            const std::optional<bool> value = parseBoolean(child.value);
            if (!value)
                throw NumberedError(
                    kLibraryBadBoolean,
                    QCoreApplication::translate("PresetLibrary", "%1: \"%2\" is not a boolean value.")
                        .arg(file, child.value));
            preset->disableAudio = *value;
        }
    }
    return preset;
}

// The library file of a destination, kept inside the program folder's Profiles/.
QString libraryPath(const LoadedPresets& loaded, const QString& destination) {
    return loaded.programFolder() + QStringLiteral("Profiles/") +
           libraryFileName(loaded, destination);
}

} // namespace

QString libraryFileName(const LoadedPresets& loaded, const QString& destination) {
    const std::optional<QString> name = loaded.destinationFiles().value(destination);
    if (!name || name->isEmpty() || name->contains(u'/') || name->contains(QLatin1String("..")))
        throw NumberedError(
            kLibraryNameInvalid,
            QCoreApplication::translate("PresetLibrary", "No usable preset file is named for \"%1\".")
                .arg(destination));
    return *name;
}

void readProfileSet(const QString& file, PresetTable& table) {
    // A directory or a pipe would never give a document (a pipe would not even end).
    QString problem;
    const std::optional<QByteArray> bytes =
        RegularFile::read(file, RegularFile::kLibraryLimit, &problem);
    if (!bytes)
        throw NumberedError(
            kLibraryUnreadable,
            QCoreApplication::translate("PresetLibrary", "Can't read %1: %2.").arg(file, problem));
    const ProfileSetDocument doc = parseDocument(*bytes, file);
    if (!doc.audioCodec || !doc.videoCodec || !doc.extension)
        throw NumberedError(
            kLibraryElementMissing,
            QCoreApplication::translate("PresetLibrary", "%1 lacks ProfileSet/acodec, vcodec or ext.")
                .arg(file));
    for (const QList<ProfileChild>& children : doc.profiles) {
        const PresetPtr preset = buildPreset(doc, children, file);
        if (const auto loose = PresetValues::firstLooseValue(*preset))
            throw NumberedError(
                kLibraryLooseValue,
                loose->expected.isEmpty()
                    ? QCoreApplication::translate("PresetLibrary",
                                                  "%1: the preset \"%2\" gives %3 the value "
                                                  "\"%4\", which is not one value.")
                          .arg(file, preset->name, loose->element, loose->value)
                    : QCoreApplication::translate("PresetLibrary",
                                                  "%1: the preset \"%2\" gives %3 the value "
                                                  "\"%4\", which is not %5.")
                          .arg(file, preset->name, loose->element, VisibleText::shown(loose->value),
                               loose->expected));
        if (Encode::writesSeveralFiles(preset->extension.trimmed().toStdString()))
            throw NumberedError(
                kLibrarySeveralFiles,
                QCoreApplication::translate("PresetLibrary",
                                            "%1: the preset \"%2\" writes \"%3\" files, which "
                                            "come as several files; a preset must write one file.")
                    .arg(file, preset->name, preset->extension.trimmed()));
        if (!table.add(preset->name, preset))
            throw NumberedError(
                kLibraryRepeatedName,
                QCoreApplication::translate("PresetLibrary", "%1 names the preset \"%2\" twice.")
                    .arg(file, preset->name));
    }
}

void loadPresets(LoadedPresets& loaded, const QString& destination) {
    if (loaded.hasTable(destination))
        return;
    auto table = std::make_shared<PresetTable>();
    std::optional<NumberedError> failure;
    try {
        readProfileSet(libraryPath(loaded, destination), *table);
    } catch (const NumberedError& error) {
        failure = error;
    }
    // The user's presets follow the shipped ones, also when the shipped file failed.
    const std::optional<QString> userFailure = UserPresets::mergeInto(loaded, destination, *table);
    loaded.addTable(destination, table);
    if (failure)
        desktop().showMessage(
            QCoreApplication::translate("PresetLibrary",
                                        "Failed to load presets. Please reinstall this software.") +
            QStringLiteral("\r\n") + failure->description());
    if (userFailure)
        desktop().showMessage(*userFailure);
}

} // namespace PresetLibrary
