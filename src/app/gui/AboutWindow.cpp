/*
 * Builds a fixed-size dialog once, in the constructor, and fills in the product's name, version
 * and icon separately in showProductInfo. That step runs at the end of construction and again at
 * every show event, so a change to the product information appears the next time the window opens.
 * The product is held by reference and must outlive the window. The system information button goes
 * through SystemInfoTool, and a failed start ends in a message from the desktop object.
 */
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

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("lblTitle"));
    m_titleLabel->setFont(enlargedFont(m_titleLabel, 1.45, true));
    // Without this the label guesses the format from its content, and a product name that looks
    // like markup would be shown as rich text.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("lblVersion"));
    m_versionLabel->setTextFormat(Qt::PlainText);
    m_versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("lineSeparator"));
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken); // grey over white: the etched line

    m_disclaimerLabel = new QLabel(
        tr("Warning: this program is protected by copyright law. Copying or distributing it, in "
           "whole or in part, without the permission of its makers is not allowed and may be "
           "prosecuted."),
        this);
    m_disclaimerLabel->setObjectName(QStringLiteral("lblDisclaimer"));
    m_disclaimerLabel->setWordWrap(true);
    m_disclaimerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With the width fixed, a longer translation wraps into more lines and makes the window
    // taller, not wider.
    m_disclaimerLabel->setFixedWidth(300);

    // The permission the warning above speaks of, and the engine that does the work.
    m_licenseLabel = plainNote(
        tr("Quorvane is free software: you may copy, change and distribute it under the terms "
           "of the GNU General Public License, version 3 or (at your option) any later version. "
           "It comes with no warranty."),
        QStringLiteral("lblLicense"));
    m_creditsLabel = plainNote(tr("Video and audio are converted by FFmpeg (ffmpeg.org), free "
                                  "software under the GNU LGPL and GPL."),
                               QStringLiteral("lblCredits"));

    m_okButton = new QPushButton(tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setDefault(true); // Enter presses it; Esc rejects the dialog, which closes it alike
    m_systemInfoButton = new QPushButton(tr("&System Info..."), this);
    m_systemInfoButton->setObjectName(QStringLiteral("cmdSysInfo"));
    // A button in a dialog is otherwise auto-default: with the focus on it, Enter would start the
    // system information program instead of pressing OK.
    m_systemInfoButton->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setHorizontalSpacing(16);
    layout->addWidget(m_titleLabel, 0, 0, 1, 2);
    layout->addWidget(m_versionLabel, 1, 0, 1, 2);
    // Row 2 holds no widget; its minimum height is the gap between the version and the line.
    layout->setRowMinimumHeight(2, 24);
    layout->addWidget(m_separator, 3, 0, 1, 2);
    // Spans rows 4 and 5, so that the two buttons stack beside the warning.
    layout->addWidget(m_disclaimerLabel, 4, 0, 2, 1);
    layout->addWidget(m_okButton, 4, 1);
    layout->addWidget(m_systemInfoButton, 5, 1, Qt::AlignTop);
    layout->addWidget(m_licenseLabel, 6, 0);
    layout->addWidget(m_creditsLabel, 7, 0);
    // Keeps the dialog at the layout's size hint, so it follows the texts when showProductInfo
    // changes them.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_systemInfoButton, &QPushButton::clicked, this, &AboutWindow::startSystemInfo);
    // Comes last because it writes to the title and version labels, which must exist by then.
    showProductInfo();
}

// The dialog owns the label from the start; the caller still has to place it in the layout.
QLabel* AboutWindow::plainNote(const QString& text, const QString& name) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFixedWidth(300);
    return label;
}

void AboutWindow::showProductInfo() {
    setWindowTitle(tr("About %1").arg(m_product.name));
    m_versionLabel->setText(tr("Version %1").arg(m_product.version));
    m_titleLabel->setText(m_product.name);
    takeOwnerIcon(this, parentWidget());
}

void AboutWindow::showEvent(QShowEvent* event) {
    showProductInfo();
    QDialog::showEvent(event);
}

void AboutWindow::startSystemInfo() {
    // False covers both cases: no candidate on PATH, and one that was found but could not be
    // started.
    if (!SystemInfoTool::start())
        desktop().showMessage(tr("System Information Is Unavailable At This Time"));
}
