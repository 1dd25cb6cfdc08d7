// The main window's part in presets the user keeps: saving from the editor and deleting.
#include "mainwindow/gui/MainWindow.h"

#include "app/AppContext.h"
#include "presets/UserPresets.h"
#include "presets/gui/AdvancedEditor.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <algorithm>

// Needs m_presetList in place, and must run before assignShortcuts, which gives
// m_deletePresetAction its key. The closing update matters because that key can fire the action
// without the menu ever being opened.
void MainWindow::buildPresetMenu() {
    m_presetMenu = new QMenu(this);
    m_presetMenu->setObjectName(QStringLiteral("menuPresets"));
    m_deletePresetAction = m_presetMenu->addAction(UserPresets::deletePresetTitle());
    m_deletePresetAction->setObjectName(QStringLiteral("menuDeletePreset"));
    m_presetList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_presetList, &QWidget::customContextMenuRequested, this, &MainWindow::showPresetMenu);
    connect(m_deletePresetAction, &QAction::triggered, this, &MainWindow::deleteSelectedPreset);
    updatePresetMenu();
}

// pos is in the list's own coordinates, while popup wants a place on the screen. The action is
// updated first so the menu opens with the right state.
void MainWindow::showPresetMenu(const QPoint& pos) {
    updatePresetMenu();
    m_presetMenu->popup(m_presetList->mapToGlobal(pos));
}

void MainWindow::updatePresetMenu() {
    // Only presets the user saved can be deleted; shipped ones come back with every start.
    m_deletePresetAction->setEnabled(UserPresets::isUserPreset(
        m_app.presets, m_destinationList->currentText(), m_presetList->currentText()));
}

// Offers the shown name again only when it is the user's own preset, so a shipped one's name is
// not suggested. No name back means nothing was saved, and the list stays as it is.
void MainWindow::saveAsPreset(const PresetPtr& preset) {
    const QString destination = m_destinationList->currentText();
    const QString shown = m_presetList->currentText();
    const QString suggested =
        UserPresets::isUserPreset(m_app.presets, destination, shown) ? shown : QString();
    const std::optional<QString> name =
        UserPresets::saveAsWithQuestions(m_app.presets, destination, preset, suggested);
    if (!name)
        return;
    relistPresets(static_cast<int>(m_selection.presetNames().indexOf(*name)));
}

void MainWindow::deleteSelectedPreset() {
    // Read before the deletion, so the preset that followed takes the place. With five presets,
    // deleting index 2 selects the old 3; deleting index 4 leaves a last index of 3, and
    // relistPresets clamps to it.
    const int position = m_presetList->currentIndex();
    if (!UserPresets::deleteWithQuestion(m_app.presets, m_destinationList->currentText(),
                                         m_presetList->currentText()))
        return;
    relistPresets(position);
}

void MainWindow::relistPresets(int position) {
    {
        // Refilling would signal a change of selection at each step; quiet holds that back, and
        // presetSelected is called once below, even when the index comes out the same.
        const QSignalBlocker quiet(m_presetList);
        m_presetList->clear();
        m_presetList->addItems(m_selection.presetNames());
        const int last = m_presetList->count() - 1;
        // std::clamp needs its low bound no higher than its high one, so an empty list is handled
        // apart.
        m_presetList->setCurrentIndex(last < 0 ? -1 : std::clamp(position, 0, last));
    }
    if (m_presetList->currentIndex() >= 0) {
        presetSelected(m_presetList->currentIndex());
    } else {
        // Nothing is left to select, so the selection, editor and menu are emptied by hand.
        m_selection.selectPreset(QString());
        advancedEditor()->showPreset(nullptr);
        updatePresetMenu();
        showPresetChanged();
    }
}
