/*
 * Shows a few settings in a fixed-size dialog and writes them back together. The constructor
 * builds the controls and fills them from the Settings object; saveAndClose copies the four values
 * back, has Configuration save them and closes the dialog as accepted. Nothing reaches the
 * settings while the user is still choosing, so Cancel, Esc and the close button leave them
 * unchanged. The Settings object is held by reference and must outlive the window.
 */
#include "app/gui/SettingsWindow.h"
#include "settings/SettingKeys.h"

#include "app/Configuration.h"
#include "platform/gui/WindowLook.h"
#include "settings/Settings.h"
#include "settings/SettingsChoices.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(Settings& settings, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint),
      m_settings(settings) {
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(tr("Progrom Settings"));
    takeOwnerIcon(this, owner);

    m_outputGroup = new QGroupBox(tr("Output"), this);
    m_outputGroup->setObjectName(QStringLiteral("groupOutput"));
    m_targetExistsLabel = new QLabel(tr("If target file already exists:"), m_outputGroup);
    m_targetExistsLabel->setObjectName(QStringLiteral("lblTargetExists"));
    // The group is not a widget: it makes the radio buttons exclusive and gives them ids, while
    // the group box holds and shows them.
    m_existingFileChoice = new QButtonGroup(this);
    m_existingFileChoice->setObjectName(QStringLiteral("opRename"));
    auto* rename = new QRadioButton(tr("Rename new file"), m_outputGroup);
    rename->setObjectName(QStringLiteral("opRename_0"));
    auto* overwrite = new QRadioButton(tr("Overwrite existing file"), m_outputGroup);
    overwrite->setObjectName(QStringLiteral("opRename_1"));
    // The ids carry the meaning: the fill step below picks the button by id, and saveAndClose asks
    // for button 0. Swapping them would swap renaming and overwriting.
    m_existingFileChoice->addButton(rename, 0);
    m_existingFileChoice->addButton(overwrite, 1);
    auto* output = new QVBoxLayout(m_outputGroup);
    output->addWidget(m_targetExistsLabel);
    output->addWidget(rename);
    output->addWidget(overwrite);

    m_convertProcessGroup = new QGroupBox(tr("Convert Process"), this);
    m_convertProcessGroup->setObjectName(QStringLiteral("groupConvertProcess"));
    m_priorityLabel = new QLabel(SettingsChoices::priorityLabel(), m_convertProcessGroup);
    m_priorityLabel->setObjectName(QStringLiteral("lblPriority"));
    m_priorityList = new QComboBox(m_convertProcessGroup);
    m_priorityList->setObjectName(QStringLiteral("cmbPriority"));
    m_priorityList->addItems(SettingsChoices::priorityNames());
    m_whenDoneLabel = new QLabel(SettingsChoices::whenDoneLabel(), m_convertProcessGroup);
    m_whenDoneLabel->setObjectName(QStringLiteral("lblWhenDone"));
    m_whenDoneList = new QComboBox(m_convertProcessGroup);
    m_whenDoneList->setObjectName(QStringLiteral("cmbDone"));
    m_whenDoneList->addItems(SettingsChoices::whenDoneNames());
    m_filesAtOnceLabel = new QLabel(tr("Files at once:"), m_convertProcessGroup);
    m_filesAtOnceLabel->setObjectName(QStringLiteral("lblFilesAtOnce"));
    m_filesAtOnceBox = new QSpinBox(m_convertProcessGroup);
    m_filesAtOnceBox->setObjectName(QStringLiteral("spinFilesAtOnce"));
    // The special text set below replaces the minimum, whatever that is, so the range has to start
    // at 0 for 0 to read "Automatic". The upper limit can itself be chosen.
    m_filesAtOnceBox->setRange(0, kMostFilesAtOnce);
    // As many as suit the processor cores and the preset.
    m_filesAtOnceBox->setSpecialValueText(tr("Automatic"));
    // A buddy receives the focus when the label's mnemonic key is pressed, provided the label's
    // text, or its translation, marks one with "&".
    m_priorityLabel->setBuddy(m_priorityList);
    m_whenDoneLabel->setBuddy(m_whenDoneList);
    m_filesAtOnceLabel->setBuddy(m_filesAtOnceBox);
    auto* process = new QGridLayout(m_convertProcessGroup);
    process->addWidget(m_priorityLabel, 0, 0);
    process->addWidget(m_priorityList, 0, 1);
    process->addWidget(m_whenDoneLabel, 1, 0);
    process->addWidget(m_whenDoneList, 1, 1);
    process->addWidget(m_filesAtOnceLabel, 2, 0);
    process->addWidget(m_filesAtOnceBox, 2, 1);
    process->setColumnStretch(1, 1);
    m_priorityList->setMinimumWidth(160);
    m_whenDoneList->setMinimumWidth(160);

    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("btnOK"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    // Created without a parent; addLayout below hands it to the dialog's layout, which then owns
    // it. The stretch pushes both buttons to the right.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    m_okButton->setMinimumWidth(80);
    m_cancelButton->setMinimumWidth(80);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_outputGroup);
    layout->addWidget(m_convertProcessGroup);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The controls are filled from the settings here only; later openings show what the
    // user last selected.
    m_existingFileChoice->button(m_settings.overwriteExisting() ? 1 : 0)->setChecked(true);
    // The stored index is turned into a list row by SettingsChoices, not used directly; the same
    // goes for the action when done.
    m_priorityList->setCurrentIndex(SettingsChoices::priorityListIndex(m_settings.priorityIndex()));
    m_whenDoneList->setCurrentIndex(SettingsChoices::whenDoneListIndex(m_settings.whenDoneIndex()));
    // The spin box limits the value to its range: a number above kMostFilesAtOnce would show as
    // kMostFilesAtOnce, and OK would then store that.
    m_filesAtOnceBox->setValue(m_settings.filesAtOnce());

    // OK does not go straight to accept, so the values are stored before the dialog closes.
    connect(m_okButton, &QPushButton::clicked, this, &SettingsWindow::saveAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsWindow::saveAndClose() {
    // One of the two buttons is checked from construction on, so "not button 0" means button 1:
    // with "Overwrite existing file" selected, button 0 is unchecked and true is stored.
    m_settings.setOverwriteExisting(!m_existingFileChoice->button(0)->isChecked());
    // Rows count from 0, so choosing the second entry stores 1.
    m_settings.setPriorityIndex(static_cast<qint16>(m_priorityList->currentIndex()));
    m_settings.setWhenDoneIndex(static_cast<qint16>(m_whenDoneList->currentIndex()));
    m_settings.setFilesAtOnce(m_filesAtOnceBox->value());
    // Comes after all four setters, since it saves what the object holds at this moment; a setter
    // moved below it would miss this save.
    Configuration::saveSettings(m_settings);
    accept();
}
