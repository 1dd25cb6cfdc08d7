#include "app/modMain.h"

#include "app/modConfig.h"

namespace modMain {

bool startApplication(const QString& programFolder) {
    if (!modConfig::initApplication(programFolder))
        return false;
    // The windows come with the desktop front end; until then start-up ends here.
    return true;
}

void unloadWindows() {}

} // namespace modMain
