// The main window's part in presets the user keeps: saving from the editor and deleting.
#include "mainwindow/gui/MainWindow.h"

#include "app/AppContext.h"
#include "presets/UserPresets.h"
#include "presets/gui/AdvancedEditor.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <algorithm>

void MainWindow::buildPresetMenu() {
    menuPresets = new QMenu(this);
    menuPresets->setObjectName(QStringLiteral("menuPresets"));
    menuDeletePreset = menuPresets->addAction(tr("Delete Preset"));
    menuDeletePreset->setObjectName(QStringLiteral("menuDeletePreset"));
    cmbPresets->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cmbPresets, &QWidget::customContextMenuRequested, this, &MainWindow::showPresetMenu);
    connect(menuDeletePreset, &QAction::triggered, this, &MainWindow::deleteSelectedPreset);
    updatePresetMenu();
}

void MainWindow::showPresetMenu(const QPoint& pos) {
    updatePresetMenu();
    menuPresets->popup(cmbPresets->mapToGlobal(pos));
}

void MainWindow::updatePresetMenu() {
    // Only presets the user saved can be deleted; shipped ones come back with every start.
    menuDeletePreset->setEnabled(UserPresets::isUserPreset(
        m_app.presets, cmbDestination->currentText(), cmbPresets->currentText()));
}

void MainWindow::saveAsPreset(const PresetPtr& preset) {
    const QString destination = cmbDestination->currentText();
    const QString shown = cmbPresets->currentText();
    const QString suggested =
        UserPresets::isUserPreset(m_app.presets, destination, shown) ? shown : QString();
    const std::optional<QString> name =
        UserPresets::saveAsWithQuestions(m_app.presets, destination, preset, suggested);
    if (!name)
        return;
    relistPresets(static_cast<int>(m_selection.presetNames().indexOf(*name)));
}

void MainWindow::deleteSelectedPreset() {
    const int position = cmbPresets->currentIndex();
    if (!UserPresets::deleteWithQuestion(m_app.presets, cmbDestination->currentText(),
                                         cmbPresets->currentText()))
        return;
    relistPresets(position);
}

void MainWindow::relistPresets(int position) {
    {
        const QSignalBlocker quiet(cmbPresets);
        cmbPresets->clear();
        cmbPresets->addItems(m_selection.presetNames());
        const int last = cmbPresets->count() - 1;
        cmbPresets->setCurrentIndex(last < 0 ? -1 : std::clamp(position, 0, last));
    }
    if (cmbPresets->currentIndex() >= 0) {
        presetSelected(cmbPresets->currentIndex());
    } else {
        m_selection.selectPreset(QString());
        customPreset()->updateGUI(nullptr);
        updatePresetMenu();
        showPresetChanged();
    }
}
