#pragma once

class QWidget;

// Keeping a top-level window within the free area of its screen (without panels), its frame
// included: before the window is first shown its frame is not known, and a title bar's height
// stands in for it.

// Shrinks the window to the free area where it is larger (never below its minimum size).
void fitOnScreen(QWidget& window);
// Places the window, frame and all, in the middle of the free area.
void centreOnScreen(QWidget& window);
