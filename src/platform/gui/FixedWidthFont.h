#pragma once

#include <QFont>

// A fixed-width face on any machine: the desktop's own where it is one, else a fixed-pitch
// family that is installed (the package brings DejaVu Sans Mono). A desktop may name none, or a
// proportional one, and the generic "monospace" may resolve to nothing (as without fontconfig's
// aliases, under the offscreen platform).
QFont fixedWidthFont();
