#pragma once

#include <QString>

namespace modMain {

// Runs the start-up sequence. Returns false when the program must end at once.
bool startApplication(const QString& programFolder = {});
// Destroys the secondary windows in their creation order.
void unloadWindows();

} // namespace modMain
