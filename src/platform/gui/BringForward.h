#pragma once

class QWidget;

// Brings the program to the user: its modal window when one is open, otherwise preferred when
// it is shown, otherwise the first of its windows that is shown; restored when minimised,
// raised and activated.
void bringProgramForward(QWidget* preferred);
