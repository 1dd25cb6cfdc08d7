#include "presets/PresetLibrary.h"

#include "base/RegularFile.h"
#include "base/VisibleText.h"
#include "encoder/OutputContainers.h"
#include "platform/DesktopSeam.h"
#include "presets/LoadedPresets.h"
#include "presets/PresetFields.h"
#include "presets/PresetValues.h"
#include "presets/UserPresets.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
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
    // The file's own codecs and extension by element name, the first of each.
    QHash<QString, QString> defaults;
    QList<QList<ProfileChild>> profiles;
};

// Reads to the end of the current element, which lies depth levels deep, and gives the text of
// it and of all its descendants, trimmed. Counted here rather than left to Qt's own reading of
// nested text, which recurses once per level: a deep enough file would exhaust the stack.
Result<QString> elementText(QXmlStreamReader& xml, int depth, const QString& file) {
    QString text;
    int level = depth;
    while (level >= depth && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++level > kMaxNesting)
                return Failure{
                    QCoreApplication::translate(
                        "PresetLibrary", "%1 nests elements more than %2 levels deep (line %3).")
                        .arg(file, QString::number(kMaxNesting),
                             QString::number(xml.lineNumber()))};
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

Result<QList<ProfileChild>> readProfileChildren(QXmlStreamReader& xml, const QString& file) {
    QList<ProfileChild> children;
    while (xml.readNextStartElement()) {
        QString element = xml.qualifiedName().toString();
        Result<QString> text = elementText(xml, kValueLevel, file);
        if (!text)
            return Failure{text.reason()};
        children.append({std::move(element), std::move(*text)});
    }
    return children;
}

Result<ProfileSetDocument> parseDocument(const QByteArray& bytes, const QString& file) {
    ProfileSetDocument doc;
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        const bool isProfileSet = xml.qualifiedName() == QLatin1String("ProfileSet");
        while (xml.readNextStartElement()) {
            // Taken before reading on, which moves what the name points into.
            const QString name = xml.qualifiedName().toString();
            if (isProfileSet && name == QLatin1String("Profile")) {
                Result<QList<ProfileChild>> children = readProfileChildren(xml, file);
                if (!children)
                    return Failure{children.reason()};
                doc.profiles.append(std::move(*children));
                continue;
            }
            Result<QString> text = elementText(xml, kFileLevel, file);
            if (!text)
                return Failure{text.reason()};
            const PresetFields::Field* field = PresetFields::named(name);
            if (isProfileSet && field && field->fileDefault && !doc.defaults.contains(name))
                doc.defaults.insert(name, std::move(*text));
        }
    }
    // Whatever follows the root must be well-formed too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return Failure{
            QCoreApplication::translate("PresetLibrary", "%1 is not well-formed XML (line %2): %3")
                .arg(file, QString::number(xml.lineNumber()), xml.errorString())};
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

Result<PresetPtr> buildPreset(const ProfileSetDocument& doc, const QList<ProfileChild>& children,
                              const QString& file) {
    auto preset = std::make_shared<Preset>();
    for (const PresetFields::Field& field : PresetFields::all())
        if (field.fileDefault)
            (*preset).*field.text = doc.defaults.value(QString::fromLatin1(field.element));
    for (const ProfileChild& child : children) {
        const PresetFields::Field* field = PresetFields::named(child.element);
        if (!field || !field->inFiles)
            continue;
        if (field->text) {
            (*preset).*field->text = child.value;
        } else {
            const std::optional<bool> value = parseBoolean(child.value);
            if (!value)
                return Failure{QCoreApplication::translate("PresetLibrary",
                                                           "%1: \"%2\" is not a boolean value.")
                                   .arg(file, child.value)};
            (*preset).*field->flag = *value;
        }
    }
    return preset;
}

// The library file of a destination, kept inside the program folder's Profiles/.
Result<QString> libraryPath(const LoadedPresets& loaded, const QString& destination) {
    const Result<QString> name = libraryFileName(loaded, destination);
    if (!name)
        return name;
    return loaded.programFolder() + QStringLiteral("Profiles/") + *name;
}

} // namespace

Result<QString> libraryFileName(const LoadedPresets& loaded, const QString& destination) {
    const std::optional<QString> name = loaded.destinationFiles().value(destination);
    if (!name || name->isEmpty() || name->contains(u'/') || name->contains(QLatin1String("..")))
        return Failure{QCoreApplication::translate("PresetLibrary",
                                                   "No usable preset file is named for \"%1\".")
                           .arg(destination)};
    return *name;
}

Outcome readProfileSet(const QString& file, PresetTable& table) {
    // A directory or a pipe would never give a document (a pipe would not even end).
    const Result<QByteArray> bytes = RegularFile::read(file, RegularFile::kLibraryLimit);
    if (!bytes)
        return Failure{QCoreApplication::translate("PresetLibrary", "Can't read %1: %2.")
                           .arg(file, bytes.reason())};
    const Result<ProfileSetDocument> parsed = parseDocument(*bytes, file);
    if (!parsed)
        return Failure{parsed.reason()};
    const ProfileSetDocument& doc = *parsed;
    const std::span<const PresetFields::Field> fields = PresetFields::all();
    if (std::any_of(fields.begin(), fields.end(), [&doc](const PresetFields::Field& field) {
            return field.fileDefault && !doc.defaults.contains(QString::fromLatin1(field.element));
        }))
        return Failure{QCoreApplication::translate("PresetLibrary",
                                                   "%1 lacks ProfileSet/acodec, vcodec or ext.")
                           .arg(file)};
    for (const QList<ProfileChild>& children : doc.profiles) {
        const Result<PresetPtr> built = buildPreset(doc, children, file);
        if (!built)
            return Failure{built.reason()};
        const PresetPtr& preset = *built;
        if (const auto loose = PresetValues::firstLooseValue(*preset))
            return Failure{loose->expected.isEmpty()
                               ? QCoreApplication::translate(
                                     "PresetLibrary", "%1: the preset \"%2\" gives %3 the value "
                                                      "\"%4\", which is not one value.")
                                     .arg(file, preset->name, loose->element, loose->value)
                               : QCoreApplication::translate(
                                     "PresetLibrary", "%1: the preset \"%2\" gives %3 the value "
                                                      "\"%4\", which is not %5.")
                                     .arg(file, preset->name, loose->element,
                                          VisibleText::shown(loose->value), loose->expected)};
        if (Encode::writesSeveralFiles(preset->extension.trimmed().toStdString()))
            return Failure{
                QCoreApplication::translate("PresetLibrary",
                                            "%1: the preset \"%2\" writes \"%3\" files, which "
                                            "come as several files; a preset must write one file.")
                    .arg(file, preset->name, preset->extension.trimmed())};
        if (!table.add(preset->name, preset))
            return Failure{
                QCoreApplication::translate("PresetLibrary", "%1 names the preset \"%2\" twice.")
                    .arg(file, preset->name)};
    }
    return {};
}

void loadPresets(LoadedPresets& loaded, const QString& destination) {
    if (loaded.hasTable(destination))
        return;
    auto table = std::make_shared<PresetTable>();
    const Result<QString> path = libraryPath(loaded, destination);
    const Outcome read = path ? readProfileSet(*path, *table) : Outcome(Failure{path.reason()});
    // The user's presets follow the shipped ones, also when the shipped file failed.
    const std::optional<QString> userFailure = UserPresets::mergeInto(loaded, destination, *table);
    loaded.addTable(destination, table);
    if (!read)
        desktop().showMessage(
            QCoreApplication::translate("PresetLibrary",
                                        "Failed to load presets. Please reinstall this software.") +
            QStringLiteral("\r\n") + read.reason());
    if (userFailure)
        desktop().showMessage(*userFailure);
}

} // namespace PresetLibrary
