#include "app/gui/AboutWindow.h"

#include "app/SystemInfoTool.h"
#include "platform/DesktopSeam.h"
#include "platform/gui/WindowLook.h"
#include "settings/ProductInfo.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutWindow::AboutWindow(const ProductInfo& product, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint),
      m_product(product) {
    setObjectName(QStringLiteral("AboutWindow"));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(enlargedFont(lblTitle, 1.45, true));
    lblTitle->setTextFormat(Qt::PlainText);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setTextFormat(Qt::PlainText);
    lblVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lineSeparator = new QFrame(this);
    lineSeparator->setObjectName(QStringLiteral("lineSeparator"));
    lineSeparator->setFrameShape(QFrame::HLine);
    lineSeparator->setFrameShadow(QFrame::Sunken); // grey over white: the etched line

    lblDisclaimer = new QLabel(
        tr("Warning: this program is protected by copyright law. Copying or distributing it, in "
           "whole or in part, without the permission of its makers is not allowed and may be "
           "prosecuted."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisclaimer->setFixedWidth(300);

    // The permission the warning above speaks of, and the engine that does the work.
    lblLicense = plainNote(
        tr("Quorvane is free software: you may copy, change and distribute it under the terms "
           "of the GNU General Public License, version 3 or (at your option) any later version. "
           "It comes with no warranty."),
        QStringLiteral("lblLicense"));
    lblCredits = plainNote(tr("Video and audio are converted by FFmpeg (ffmpeg.org), free "
                              "software under the GNU LGPL and GPL."),
                           QStringLiteral("lblCredits"));

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true); // Enter presses it; Esc rejects the dialog, which closes it alike
    cmdSysInfo = new QPushButton(tr("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setHorizontalSpacing(16);
    layout->addWidget(lblTitle, 0, 0, 1, 2);
    layout->addWidget(lblVersion, 1, 0, 1, 2);
    layout->setRowMinimumHeight(2, 24);
    layout->addWidget(lineSeparator, 3, 0, 1, 2);
    layout->addWidget(lblDisclaimer, 4, 0, 2, 1);
    layout->addWidget(cmdOK, 4, 1);
    layout->addWidget(cmdSysInfo, 5, 1, Qt::AlignTop);
    layout->addWidget(lblLicense, 6, 0);
    layout->addWidget(lblCredits, 7, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &AboutWindow::startSystemInfo);
    load();
}

QLabel* AboutWindow::plainNote(const QString& text, const QString& name) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFixedWidth(300);
    return label;
}

void AboutWindow::load() {
    setWindowTitle(tr("About %1").arg(m_product.name));
    lblVersion->setText(tr("Version %1").arg(m_product.version));
    lblTitle->setText(m_product.name);
    takeOwnerIcon(this, parentWidget());
}

void AboutWindow::showEvent(QShowEvent* event) {
    load();
    QDialog::showEvent(event);
}

void AboutWindow::startSystemInfo() {
    if (!SystemInfoTool::start())
        desktop().showMessage(tr("System Information Is Unavailable At This Time"));
}
