#include "app/gui/SettingsWindow.h"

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

    groupOutput = new QGroupBox(tr("Output"), this);
    groupOutput->setObjectName(QStringLiteral("groupOutput"));
    lblTargetExists = new QLabel(tr("If target file already exists:"), groupOutput);
    lblTargetExists->setObjectName(QStringLiteral("lblTargetExists"));
    opRename = new QButtonGroup(this);
    opRename->setObjectName(QStringLiteral("opRename"));
    auto* rename = new QRadioButton(tr("Rename new file"), groupOutput);
    rename->setObjectName(QStringLiteral("opRename_0"));
    auto* overwrite = new QRadioButton(tr("Overwrite existing file"), groupOutput);
    overwrite->setObjectName(QStringLiteral("opRename_1"));
    opRename->addButton(rename, 0);
    opRename->addButton(overwrite, 1);
    auto* output = new QVBoxLayout(groupOutput);
    output->addWidget(lblTargetExists);
    output->addWidget(rename);
    output->addWidget(overwrite);

    groupConvertProcess = new QGroupBox(tr("Convert Process"), this);
    groupConvertProcess->setObjectName(QStringLiteral("groupConvertProcess"));
    lblPriority = new QLabel(tr("Process priority:"), groupConvertProcess);
    lblPriority->setObjectName(QStringLiteral("lblPriority"));
    cmbPriority = new QComboBox(groupConvertProcess);
    cmbPriority->setObjectName(QStringLiteral("cmbPriority"));
    cmbPriority->addItems(SettingsChoices::priorityNames());
    lblWhenDone = new QLabel(tr("When done:"), groupConvertProcess);
    lblWhenDone->setObjectName(QStringLiteral("lblWhenDone"));
    cmbDone = new QComboBox(groupConvertProcess);
    cmbDone->setObjectName(QStringLiteral("cmbDone"));
    cmbDone->addItems(SettingsChoices::whenDoneNames());
    lblFilesAtOnce = new QLabel(tr("Files at once:"), groupConvertProcess);
    lblFilesAtOnce->setObjectName(QStringLiteral("lblFilesAtOnce"));
    spinFilesAtOnce = new QSpinBox(groupConvertProcess);
    spinFilesAtOnce->setObjectName(QStringLiteral("spinFilesAtOnce"));
    spinFilesAtOnce->setRange(0, Configuration::kMostFilesAtOnce);
    // As many as suit the processor cores and the preset.
    spinFilesAtOnce->setSpecialValueText(tr("Automatic"));
    lblPriority->setBuddy(cmbPriority);
    lblWhenDone->setBuddy(cmbDone);
    lblFilesAtOnce->setBuddy(spinFilesAtOnce);
    auto* process = new QGridLayout(groupConvertProcess);
    process->addWidget(lblPriority, 0, 0);
    process->addWidget(cmbPriority, 0, 1);
    process->addWidget(lblWhenDone, 1, 0);
    process->addWidget(cmbDone, 1, 1);
    process->addWidget(lblFilesAtOnce, 2, 0);
    process->addWidget(spinFilesAtOnce, 2, 1);
    process->setColumnStretch(1, 1);
    cmbPriority->setMinimumWidth(160);
    cmbDone->setMinimumWidth(160);

    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    btnOK->setMinimumWidth(80);
    btnCancel->setMinimumWidth(80);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupOutput);
    layout->addWidget(groupConvertProcess);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The controls are filled from the settings here only; later openings show what the
    // user last selected.
    opRename->button(m_settings.overwriteExisting() ? 1 : 0)->setChecked(true);
    cmbPriority->setCurrentIndex(SettingsChoices::priorityListIndex(m_settings.priorityIndex()));
    cmbDone->setCurrentIndex(SettingsChoices::whenDoneListIndex(m_settings.whenDoneIndex()));
    spinFilesAtOnce->setValue(m_settings.filesAtOnce());

    connect(btnOK, &QPushButton::clicked, this, &SettingsWindow::btnOKClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsWindow::btnOKClicked() {
    m_settings.setOverwriteExisting(!opRename->button(0)->isChecked());
    m_settings.setPriorityIndex(static_cast<qint16>(cmbPriority->currentIndex()));
    m_settings.setWhenDoneIndex(static_cast<qint16>(cmbDone->currentIndex()));
    m_settings.setFilesAtOnce(spinFilesAtOnce->value());
    Configuration::saveSettings(m_settings);
    accept();
}
