// Temporary stand-ins so the windows link before the engine lands on
// main. Removed by the merge that brings the real ones.
#include "conversion/modConvert.h"
#include "conversion/modPipes.h"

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
bool isRunning() {
    return false;
}
} // namespace modPipes
