#pragma once

class QWidget;

// Return and Enter press the focused push or tool button of window, as Space does. Qt does so
// by itself in dialogs only: push buttons become auto-default ones, as a dialog makes them.
void letReturnPressButtons(QWidget& window);
