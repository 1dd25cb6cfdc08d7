#pragma once

#include <QString>

namespace modShellEx {

inline constexpr qint32 SW_SHOWNORMAL = 1;

// Hands a document, folder or address to the desktop without waiting for it. A target without
// '/', '\' or ':' is a file in the program folder. Never runs a shell or a command text.
// Returns whether the desktop accepted the request.
bool shellOpen(const QString& target, const QString& parameters = {},
               qint32 showCommand = SW_SHOWNORMAL);

// The address shellOpen would hand on for target.
QString resolveTarget(const QString& target);

} // namespace modShellEx
