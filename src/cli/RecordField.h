#pragma once

#include <QString>

// A field of a tab-separated output record, escaped so that a record stays one line whatever a
// file name holds: backslash, tab, line breaks and other control characters are written as C
// escapes (\\, \t, \n, \r, \xHH, \u0085, \u2028 ...).
QString recordField(const QString& text);
