#include "cli/BatchChoice.h"

#include "base/AppState.h"
#include "base/OutputFolderName.h"
#include "base/VisibleText.h"
#include "base/modStrings.h"
#include "presets/modPreset.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void err(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

std::optional<BatchChoice> chooseBatch(const QString& destination, const QString& preset,
                                       const QString& output) {
    AppState& s = appState();
    if (!s.DestinationFiles.contains(destination)) {
        err(QCoreApplication::translate("quorvane-cli",
                                        "Unknown destination \"%1\". quorvane-cli --list shows the "
                                        "destinations and presets.")
                .arg(visibleText::shown(destination)));
        return std::nullopt;
    }
    modPreset::loadPresets(destination);
    const PresetTablePtr table = s.presetCache.value(destination).value_or(nullptr);
    const PresetPtr chosen = table ? table->value(preset).value_or(nullptr) : nullptr;
    if (!chosen) {
        err(QCoreApplication::translate(
                "quorvane-cli",
                "Unknown preset \"%1\" for \"%2\". quorvane-cli --list shows the presets.")
                .arg(visibleText::shown(preset), visibleText::shown(destination)));
        return std::nullopt;
    }
    if (modStrings::trimBlanks(output).isEmpty()) {
        err(QCoreApplication::translate("quorvane-cli", "No output folder was given."));
        return std::nullopt;
    }
    if (const QString problem = outputFolderName::problem(output); !problem.isEmpty()) {
        err(problem);
        return std::nullopt;
    }
    return BatchChoice{destination, *chosen, QFileInfo(output).absoluteFilePath()};
}
