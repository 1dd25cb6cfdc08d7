#include "engine/gui/CompletionWindow.h"

#include "platform/DesktopSeam.h"
#include "platform/gui/WindowLook.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

CompletionWindow::CompletionWindow(std::function<QString()> outputFolderText, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::CustomizeWindowHint),
      m_outputFolderText(std::move(outputFolderText)) {
    setObjectName(QStringLiteral("CompletionWindow"));
    setWindowTitle(tr("Conversion Completed"));
    takeOwnerIcon(this, owner);

    lblHint = new QLabel(tr("All convertion jobs completed. Enjoy your videos! "), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setFont(enlargedFont(lblHint, 1.35));

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->hide();

    lineSeparator = new QFrame(this);
    lineSeparator->setObjectName(QStringLiteral("lineSeparator"));
    lineSeparator->setFrameShape(QFrame::HLine);
    lineSeparator->setFrameShadow(QFrame::Plain);
    QPalette linePalette = lineSeparator->palette();
    linePalette.setColor(QPalette::WindowText, linePalette.color(QPalette::Dark));
    lineSeparator->setPalette(linePalette);

    btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnOpenOutput = new QPushButton(tr("Open Output Folder"), this);
    btnOpenOutput->setObjectName(QStringLiteral("btnOpenOutput"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOpenOutput);
    buttons->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setSpacing(14);
    layout->addWidget(lblHint);
    layout->addWidget(lblSummary);
    layout->addWidget(lineSeparator);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOk, &QPushButton::clicked, this, &CompletionWindow::btnOkClicked);
    connect(btnOpenOutput, &QPushButton::clicked, this, &CompletionWindow::btnOpenOutputClicked);
}

void CompletionWindow::showOver(QWidget* over, const QString& note) {
    lblSummary->setText(note);
    lblSummary->setVisible(!note.isEmpty());
    centreOver(this, over);
    // Modal without a loop of its own: the caller goes on from the event loop.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void CompletionWindow::btnOkClicked() {
    accept();
}

void CompletionWindow::btnOpenOutputClicked() {
    // The folder goes to the desktop as an address: no shell, no command text.
    const QString folder = m_outputFolderText ? m_outputFolderText().trimmed() : QString();
    if (!folder.isEmpty())
        desktop().openUrl(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()));
    accept();
}
