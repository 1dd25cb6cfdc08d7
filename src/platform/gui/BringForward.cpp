/*
 * Picks one window of the program, then restores, raises and activates it; with no window shown it
 * does nothing.
 */
#include "platform/gui/BringForward.h"

#include <QApplication>
#include <QWidget>

namespace {

QWidget* windowToBring(QWidget* preferred) {
    // An open modal window blocks input to the others, so bringing one of those forward would
    // leave the user stuck.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (preferred && preferred->isVisible())
        return preferred->window();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::ToolTip &&
            window->windowType() != Qt::Popup)
            return window;
    }
    return nullptr;
}

} // namespace

void bringProgramForward(QWidget* preferred) {
    QWidget* window = windowToBring(preferred);
    if (!window)
        return;
    // Clearing this one flag keeps a maximised or full-screen state.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}
