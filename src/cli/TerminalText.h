#pragma once

#include <QString>

// Text measured in terminal columns: a wide character takes two, a combining one none.
namespace TerminalText {

int columnsOf(const QString& text);
// The longest start of text that fits in columns.
QString cut(const QString& text, int columns);
// text in at most columns, its middle replaced by an ellipsis when it does not fit whole.
QString elideMiddle(const QString& text, int columns);

} // namespace TerminalText
