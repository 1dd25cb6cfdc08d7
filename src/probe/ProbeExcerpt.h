#pragma once

#include <QString>

// The part of a probe text that describes the input, as the video information window shows it:
// - with a "mingw32" build line: from the line break that ends that line up to the first
//   "At least" after it (or the end of the text);
// - otherwise from the line beginning "Input #" up to the line beginning "At least" (or the end);
// - otherwise the whole text.
QString inputDescription(const QString& probeText);
