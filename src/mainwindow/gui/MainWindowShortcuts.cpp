// The main window's keys: one for each command, none taken from the list's or the text box's
// own keys (Ctrl+A selects all rows; Delete, with no key held, removes the selected ones).
#include "mainwindow/gui/MainWindow.h"

#include "platform/gui/ReturnPressesButtons.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

void MainWindow::assignShortcuts() {
    // Commands of the popup menus act from anywhere in the window; the menus show their keys.
    const auto windowWide = [this](QAction* action, const QKeySequence& keys) {
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    };
    windowWide(menuAdd, QKeySequence::Open);
    windowWide(menuAddFolder, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    windowWide(menuRemoveAll, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    windowWide(menuSelectFolder, QKeySequence(Qt::CTRL | Qt::Key_L));
    windowWide(menuOpenFolder, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    windowWide(actSettings, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Delete on the preset list asks to delete a saved preset.
    menuDeletePreset->setShortcut(QKeySequence::Delete);
    menuDeletePreset->setShortcutContext(Qt::WidgetShortcut);
    cmbPresets->addAction(menuDeletePreset);

    btnEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    btnUp->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    btnDown->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    btnAdvanced->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    btnConvert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    btnStopChecking->setShortcut(QKeySequence(Qt::Key_Escape));

    letReturnPressButtons(*this);
}
