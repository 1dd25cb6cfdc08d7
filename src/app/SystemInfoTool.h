#pragma once

#include <QString>
#include <QStringList>

// The desktop's own system information program, looked up on PATH.
namespace SystemInfoTool {

// Program names tried in order: information tools first, then system monitors.
const QStringList& candidates();
// Full path of the first candidate found on PATH, or empty text.
QString find();
// Starts the first candidate found, detached, without arguments. Returns whether one started.
bool start();

} // namespace SystemInfoTool
