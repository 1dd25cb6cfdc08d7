/*
 * Builds a dialog with a read-only text, an optional picture beside it and two buttons. The
 * constructor makes the widgets once; setInfo() and setPicture() replace what they show, so one
 * window can serve several files in turn. Copying reads the text back from the widget, so the
 * clipboard gets the description as shown, not the probe text passed in.
 */
#include "probe/gui/TextWindow.h"

#include "platform/gui/FixedWidthFont.h"
#include "platform/gui/WindowLook.h"
#include "probe/ProbeExcerpt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TextWindow::TextWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("TextWindow"));
    setWindowTitle(tr("Video File Information"));
    takeOwnerIcon(this, owner);

    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    // The encoder lines its stream details up in columns.
    txtInfo->setFont(fixedWidthFont());
    txtInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtInfo->setFixedSize(560, 300);

    btnCopy = new QPushButton(tr("Copy to Clipboard"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnOk->setMinimumWidth(90);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCopy);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    lblPicture = new QLabel(this);
    lblPicture->setObjectName(QStringLiteral("lblPicture"));
    lblPicture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // A hidden widget takes no room in the layout, so the text stands alone until setPicture()
    // brings a picture.
    lblPicture->hide();
    auto* content = new QHBoxLayout;
    content->addWidget(lblPicture);
    content->addWidget(txtInfo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint: the user cannot resize it, yet it grows or shrinks when
    // the picture appears or goes.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnCopy, &QPushButton::clicked, this, &TextWindow::btnCopyClicked);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TextWindow::setInfo(const QString& info) {
    txtInfo->setPlainText(inputDescription(info));
}

void TextWindow::setPicture(const QPixmap& picture, const QString& fileName) {
    lblPicture->setPixmap(picture);
    // A label with just a pixmap has no text for a screen reader, so the file name stands in.
    lblPicture->setAccessibleName(fileName);
    // A null picture hides the label, so the picture of an earlier file does not stay beside the
    // new text.
    lblPicture->setVisible(!picture.isNull());
}

void TextWindow::btnCopyClicked() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(txtInfo->toPlainText());
}
