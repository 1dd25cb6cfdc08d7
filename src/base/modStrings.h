#pragma once

#include <QString>

namespace modStrings {

// The text without its trailing NUL characters; NULs inside it stay.
QString stripNulls(const QString& text);
// The text right-filled with the first character of fill up to length characters.
QString padString(const QString& text, const QString& fill, qint32 length);
// The text without blanks (spaces only; tabs and line breaks stay) at both ends.
QString trimBlanks(const QString& text);

} // namespace modStrings
