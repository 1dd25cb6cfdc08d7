#pragma once

#include <QString>

namespace ShellOpen {

// Hands a document, folder or address to the desktop without waiting for it. A target without
// '/', '\' or ':' is a file in programFolder (ending with '/'). Never runs a shell or a
// command text. Returns whether the desktop accepted the request.
bool shellOpen(const QString& target, const QString& programFolder);

// The address shellOpen would hand on for target.
QString resolveTarget(const QString& target, const QString& programFolder);

} // namespace ShellOpen
