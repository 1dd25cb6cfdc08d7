#include "app/gui/SettingsWindow.h"

#include "app/SettingsChoices.h"
#include "app/Configuration.h"
#include "base/AppState.h"
#include "platform/gui/WindowLook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

SettingsWindow::SettingsWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(tr("Progrom Settings"));
    setFont(tahomaFont(8.25));
    takeOwnerIcon(this, owner);

    GroupBox1 = new QGroupBox(tr("Output"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    lbl1 = new QLabel(tr("If target file already exists:"), GroupBox1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    opRename = new QButtonGroup(this);
    opRename->setObjectName(QStringLiteral("opRename"));
    auto* rename = new QRadioButton(tr("Rename new file"), GroupBox1);
    rename->setObjectName(QStringLiteral("opRename_0"));
    auto* overwrite = new QRadioButton(tr("Overwrite existing file"), GroupBox1);
    overwrite->setObjectName(QStringLiteral("opRename_1"));
    opRename->addButton(rename, 0);
    opRename->addButton(overwrite, 1);
    auto* output = new QVBoxLayout(GroupBox1);
    output->addWidget(lbl1);
    output->addWidget(rename);
    output->addWidget(overwrite);

    GroupBox2 = new QGroupBox(tr("Convert Process"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Label1 = new QLabel(tr("Process priority:"), GroupBox2);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbPriority = new QComboBox(GroupBox2);
    cmbPriority->setObjectName(QStringLiteral("cmbPriority"));
    cmbPriority->addItems(SettingsChoices::priorityNames());
    Label2 = new QLabel(tr("When done:"), GroupBox2);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmbDone = new QComboBox(GroupBox2);
    cmbDone->setObjectName(QStringLiteral("cmbDone"));
    cmbDone->addItems(SettingsChoices::whenDoneNames());
    Label1->setBuddy(cmbPriority);
    Label2->setBuddy(cmbDone);
    auto* process = new QGridLayout(GroupBox2);
    process->addWidget(Label1, 0, 0);
    process->addWidget(cmbPriority, 0, 1);
    process->addWidget(Label2, 1, 0);
    process->addWidget(cmbDone, 1, 1);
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
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The controls are filled from the settings here only; later openings show what the
    // user last selected.
    const AppState& s = appState();
    opRename->button(s.overwriteExisting ? 1 : 0)->setChecked(true);
    cmbPriority->setCurrentIndex(SettingsChoices::priorityListIndex(s.priorityIndex));
    cmbDone->setCurrentIndex(SettingsChoices::whenDoneListIndex(s.whenDoneIndex));

    connect(btnOK, &QPushButton::clicked, this, &SettingsWindow::btnOKClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsWindow::btnOKClicked() {
    AppState& s = appState();
    s.overwriteExisting = !opRename->button(0)->isChecked();
    s.priorityIndex = static_cast<qint16>(cmbPriority->currentIndex());
    s.whenDoneIndex = static_cast<qint16>(cmbDone->currentIndex());
    Configuration::saveSettings();
    accept();
}
