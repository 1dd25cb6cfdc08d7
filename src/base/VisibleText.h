#pragma once

#include <QString>

#include <optional>

// Text from outside (file names above all) shown on a terminal, in a window or in a log: a
// control character in it could move the cursor, set a terminal's title and colours, break a
// line or reverse the text around it, so each is written as a C escape instead (\n, \r, \t,
// \xHH, \uHHHH).
namespace VisibleText {

// The text with line breaks, other control characters and bidirectional controls escaped;
// a backslash stays as it is, an ordinary character of a name.
QString shown(const QString& text);

// As shown(), with a backslash written as "\\" too and, when quotes is true, a double quote as
// "\"": a record that unescaped() gives back exactly.
QString escaped(const QString& text, bool quotes = false);

// The text escaped() was given; nothing for an escape it never writes.
std::optional<QString> unescaped(const QString& text);

} // namespace VisibleText
