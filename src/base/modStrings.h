#pragma once

#include <QString>

namespace modStrings {

// The text without blanks (spaces only; tabs and line breaks stay) at both ends.
QString trimBlanks(const QString& text);

} // namespace modStrings
