// Temporary stand-ins so the windows link before the engine and the preset reader land on
// main. Removed by the merge that brings the real ones.
#include "app/AppState.h"
#include "conversion/modConvert.h"
#include "conversion/modPipes.h"
#include "presets/modPreset.h"

namespace modConvert {
VideoInfoPtr getVideoInfo(const QString& filePath) {
    auto info = std::make_shared<clsVideoInfo>();
    info->filePath = filePath;
    info->isValid = false;
    info->errStr = QStringLiteral("The media probe is not available yet.");
    return info;
}
void convertFiles(BatchHost&, ProgressView&) {}
} // namespace modConvert

namespace modPipes {
bool isRunning() { return false; }
} // namespace modPipes

namespace modPreset {
void loadPresets(const QString& destination) {
    if (!appState().presetCache.contains(destination))
        appState().presetCache.add(destination, std::make_shared<PresetTable>());
}
void readProfileSet(const QString&, PresetTable&) {}
} // namespace modPreset
