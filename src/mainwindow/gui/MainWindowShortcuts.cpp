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
    windowWide(m_addAction, QKeySequence::Open);
    windowWide(m_addFolderAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    windowWide(m_removeAllAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    windowWide(m_selectFolderAction, QKeySequence(Qt::CTRL | Qt::Key_L));
    windowWide(m_openFolderAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    windowWide(m_settingsAction, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Delete on the preset list asks to delete a saved preset.
    m_deletePresetAction->setShortcut(QKeySequence::Delete);
    m_deletePresetAction->setShortcutContext(Qt::WidgetShortcut);
    m_presetList->addAction(m_deletePresetAction);

    m_videoInfoButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    m_upButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    m_downButton->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    m_advancedButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m_convertButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_stopCheckingButton->setShortcut(QKeySequence(Qt::Key_Escape));

    letReturnPressButtons(*this);
}
