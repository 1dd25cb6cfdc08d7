/*
 * Keeps a destination's saved presets in step in three places: the library file on disk, its copy
 * in LoadedPresets and the table the program lists. mergeInto fills the two in memory and notes
 * the shipped names, which checkName later needs to tell shipped presets from saved ones.
 * savePreset and deletePreset change a copy of the library, write it through writeLibrary and take
 * it over in memory once the write has succeeded. The functions that ask questions wrap these in
 * dialogs and turn failures into messages.
 */
#include "presets/UserPresets.h"

#include "base/FileIdentity.h"
#include "base/VisibleText.h"
#include "platform/DesktopSeam.h"
#include "presets/LoadedPresets.h"
#include "presets/PresetLibrary.h"
#include "presets/ProfileSetWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace UserPresets {

namespace {

// A preset file has no element for a kept size; a saved one writes both sizes empty.
void markKeptSizes(PresetTable& table) {
    // Both sizes must be empty: a record with width "640" and an empty height keeps the flag it
    // was read with.
    for (const auto& entry : table)
        if (entry.second->videoWidth.isEmpty() && entry.second->videoHeight.isEmpty())
            entry.second->keepSize = true;
}

// Writes the library as it will be after a change; the file is replaced only when whole. A
// library that could not be read is kept beside the new one, so nothing the user had is lost.
Outcome writeLibrary(const LoadedPresets& loaded, const QString& destination,
                     const PresetTable& presets, bool wasBroken) {
    const Result<QString> path = libraryFile(loaded, destination);
    if (!path)
        return Failure{path.reason()};
    const QString& file = *path;
    // mkpath also succeeds when the folder is there already, so the first save and later ones take
    // the same path.
    if (!QDir().mkpath(QFileInfo(file).path()))
        return Failure{
            QCoreApplication::translate("UserPresets", "Can't create the folder of %1.").arg(file)};
    // Copying or replacing a FIFO or a device there would hang or destroy what is not ours.
    if (anythingAt(file) && !QFileInfo(file).isFile())
        return Failure{QCoreApplication::translate("UserPresets", "%1 is not a regular file.")
                           .arg(VisibleText::shown(file))};
    if (wasBroken && QFileInfo::exists(file)) {
        const QString kept = file + QStringLiteral(".broken");
        // QFile::copy does not overwrite, so an older copy has to go first or the copying below
        // would fail. When the copy fails, the library itself has not been touched yet.
        QFile::remove(kept);
        if (!QFile::copy(file, kept))
            return Failure{
                QCoreApplication::translate("UserPresets", "Can't keep a copy of %1.").arg(file)};
    }
    return ProfileSetWriter::writeProfileSet(file, presets);
}

} // namespace

Result<QString> libraryFile(const LoadedPresets& loaded, const QString& destination) {
    const Result<QString> name = PresetLibrary::libraryFileName(loaded, destination);
    if (!name)
        return name;
    return loaded.userFolder() + QStringLiteral("/Presets/") + *name;
}

std::optional<QString> mergeInto(LoadedPresets& loaded, const QString& destination,
                                 PresetTable& table) {
    UserPresetLibrary& library = loaded.userLibrary(destination);
    // Taken before the saved presets are appended below. Later on, the keys would include the
    // saved names, and checkName would take those for shipped ones and refuse to replace or delete
    // them.
    library.shippedNames = table.keys();
    const Result<QString> file = libraryFile(loaded, destination);
    // No usable library name: the shipped presets' message already says so.
    if (!file || !QFileInfo::exists(*file))
        return std::nullopt;
    // A failed read does not end the work: the presets the library holds by then are still marked
    // and listed. The broken flag makes the next write keep a copy of the file first.
    const Outcome read = PresetLibrary::readProfileSet(*file, *library.presets);
    if (!read)
        library.broken = true;
    markKeptSizes(*library.presets);
    for (const auto& entry : *library.presets)
        table.add(entry.first, entry.second);
    if (read)
        return std::nullopt;
    return QCoreApplication::translate("UserPresets",
                                       "Failed to load your saved presets for \"%1\" (%2). "
                                       "The presets that come with the program can still be "
                                       "used.")
        .arg(destination, read.reason());
}

// Shipped names are tested first, so a saved preset hidden by a shipped one of the same name
// counts as Shipped, and deletePreset leaves it alone. Blanks are ignored just for the empty test:
// " TV" and "TV" are different names here, so a caller trims first.
NameCheck checkName(LoadedPresets& loaded, const QString& destination, const QString& name) {
    if (name.trimmed().isEmpty())
        return NameCheck::Empty;
    const UserPresetLibrary& library = loaded.userLibrary(destination);
    if (library.shippedNames.contains(name))
        return NameCheck::Shipped;
    if (library.presets->contains(name))
        return NameCheck::Saved;
    return NameCheck::Free;
}

bool isUserPreset(LoadedPresets& loaded, const QString& destination, const QString& name) {
    return checkName(loaded, destination, name) == NameCheck::Saved;
}

// Does not check the name itself; that is up to the caller, and preset must not be null. The
// record is stored, not copied, so the library, the listed table and the caller share one object.
Outcome savePreset(LoadedPresets& loaded, const QString& destination, const PresetPtr& preset) {
    UserPresetLibrary& library = loaded.userLibrary(destination);
    PresetTable changed = *library.presets;
    changed.set(preset->name, preset);
    if (Outcome written = writeLibrary(loaded, destination, changed, library.broken); !written)
        return written;
    *library.presets = changed;
    // The file is whole again. Were the flag left set, the next save would replace the ".broken"
    // copy of the unreadable library with a copy of this good one.
    library.broken = false;
    if (const PresetTablePtr listed = loaded.table(destination))
        listed->set(preset->name, preset);
    return {};
}

// A name that is not a saved preset's counts as success, and the file is not written.
Outcome deletePreset(LoadedPresets& loaded, const QString& destination, const QString& name) {
    UserPresetLibrary& library = loaded.userLibrary(destination);
    if (!isUserPreset(loaded, destination, name))
        return {};
    PresetTable changed = *library.presets;
    changed.remove(name);
    if (Outcome written = writeLibrary(loaded, destination, changed, library.broken); !written)
        return written;
    *library.presets = changed;
    library.broken = false;
    if (const PresetTablePtr listed = loaded.table(destination))
        listed->remove(name);
    return {};
}

// Asks until there is a usable name, the user gives up or the write fails. Typing " TV " gives
// "TV"; if that is a saved preset and the user declines to replace it, the question comes back
// with "TV" filled in. Inside the switch, continue leads to the next question and break to the
// saving below.
std::optional<QString> saveAsWithQuestions(LoadedPresets& loaded, const QString& destination,
                                           const PresetPtr& edited, const QString& suggestedName) {
    if (!edited)
        return std::nullopt;
    const QString title = QCoreApplication::translate("UserPresets", "Save as Preset");
    QString initial = suggestedName;
    for (;;) {
        const std::optional<QString> answer = desktop().askText(
            QCoreApplication::translate("UserPresets", "Name of the new preset:"), title, initial);
        if (!answer)
            return std::nullopt;
        // The batch finds its preset by the list's text without surrounding blanks.
        const QString name = answer->trimmed();
        initial = name;
        // The library could not hold it, and a list or a terminal would show it wrongly.
        if (VisibleText::shown(name) != name) {
            desktop().showMessage(
                QCoreApplication::translate("UserPresets",
                                            "A preset name can't hold line breaks, tabs or other "
                                            "control characters. Please choose another name."),
                title);
            initial = VisibleText::shown(name);
            continue;
        }
        switch (checkName(loaded, destination, name)) {
        case NameCheck::Empty:
            return std::nullopt;
        case NameCheck::Shipped:
            desktop().showMessage(
                QCoreApplication::translate("UserPresets",
                                            "\"%1\" is the name of a preset that comes with the "
                                            "program. Please choose another name.")
                    .arg(name),
                title);
            continue;
        case NameCheck::Saved:
            if (!desktop().askYesNo(
                    QCoreApplication::translate(
                        "UserPresets", "A saved preset named \"%1\" already exists. Replace it?")
                        .arg(name),
                    title))
                continue;
            break;
        case NameCheck::Free:
            break;
        }
        // A copy gets the new name, so the edited record keeps its own.
        auto preset = std::make_shared<Preset>(*edited);
        preset->name = name;
        if (const Outcome saved = savePreset(loaded, destination, preset); !saved) {
            desktop().showMessage(
                QCoreApplication::translate("UserPresets", "The preset could not be saved. %1")
                    .arg(saved.reason()),
                title);
            return std::nullopt;
        }
        return name;
    }
}

QString deletePresetTitle() {
    return QCoreApplication::translate("UserPresets", "Delete Preset");
}

// The check comes before the question, so a shipped preset's name brings up no dialog.
bool deleteWithQuestion(LoadedPresets& loaded, const QString& destination, const QString& name) {
    if (!isUserPreset(loaded, destination, name))
        return false;
    const QString title = deletePresetTitle();
    if (!desktop().askYesNo(
            QCoreApplication::translate("UserPresets", "Delete the saved preset \"%1\"?").arg(name),
            title))
        return false;
    if (const Outcome deleted = deletePreset(loaded, destination, name); !deleted) {
        desktop().showMessage(
            QCoreApplication::translate("UserPresets", "The preset could not be deleted. %1")
                .arg(deleted.reason()),
            title);
        return false;
    }
    return true;
}

} // namespace UserPresets
