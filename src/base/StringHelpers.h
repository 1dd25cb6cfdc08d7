#pragma once

#include <QString>

namespace StringHelpers {

// The text without blanks (spaces only; tabs and line breaks stay) at both ends.
QString trimBlanks(const QString& text);

} // namespace StringHelpers
