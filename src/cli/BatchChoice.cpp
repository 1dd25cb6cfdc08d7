/*
 * Turns the words of a command line into a checked BatchChoice. The checks run in a fixed order,
 * destination, preset, files, then folder, and the first that fails prints its message and ends
 * the function, so the user hears of one problem at a time. Names typed by the user are made
 * visible before they are printed.
 */
#include "cli/BatchChoice.h"

#include "app/AppContext.h"
#include "base/OutputFolderName.h"
#include "base/StringHelpers.h"
#include "base/VisibleText.h"
#include "cli/TerminalLines.h"
#include "presets/LoadedPresets.h"
#include "presets/PresetLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using TerminalLines::err;

std::optional<BatchChoice> chooseBatch(AppContext& app, const QString& destination,
                                       const QString& preset, const QString& output,
                                       const QStringList& files) {
    if (!app.presets.destinationFiles().contains(destination)) {
        err(QCoreApplication::translate("quorvane-cli",
                                        "Unknown destination \"%1\". quorvane-cli --list shows the "
                                        "destinations and presets.")
                .arg(VisibleText::shown(destination)));
        return std::nullopt;
    }
    // Must come before the table is asked for, and only for a destination known to exist.
    PresetLibrary::loadPresets(app.presets, destination);
    const PresetTablePtr table = app.presets.table(destination);
    // A missing table and an unknown preset name both end as a null pointer, so one message serves
    // for both.
    const PresetPtr chosen = table ? table->value(preset).value_or(nullptr) : nullptr;
    if (!chosen) {
        err(QCoreApplication::translate(
                "quorvane-cli",
                "Unknown preset \"%1\" for \"%2\". quorvane-cli --list shows the presets.")
                .arg(VisibleText::shown(preset), VisibleText::shown(destination)));
        return std::nullopt;
    }
    if (files.isEmpty()) {
        err(QCoreApplication::translate("quorvane-cli", "No files to convert were given."));
        return std::nullopt;
    }
    // A name of spaces alone counts as no folder; OutputFolderName::problem() would accept the
    // empty one.
    if (StringHelpers::trimBlanks(output).isEmpty()) {
        err(QCoreApplication::translate("quorvane-cli", "No output folder was given."));
        return std::nullopt;
    }
    // The folder is used as given or not at all: the batch would drop blanks around it, and a
    // name that is not UTF-8 would be made as another folder.
    if (const QString problem = OutputFolderName::problem(output); !problem.isEmpty()) {
        err(problem);
        return std::nullopt;
    }
    // The preset is copied into the choice. A relative folder is resolved against the current
    // directory at this moment, so a later change of directory does not move it.
    return BatchChoice{destination, *chosen, QFileInfo(output).absoluteFilePath()};
}
