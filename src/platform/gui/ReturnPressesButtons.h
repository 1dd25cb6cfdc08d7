#pragma once

class QWidget;

// Return and Enter press the focused push or tool button of window, as Space does. Qt does so
// by itself in dialogs only.
void letReturnPressButtons(QWidget& window);
