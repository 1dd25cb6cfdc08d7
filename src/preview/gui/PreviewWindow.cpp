/*
 * Shows two pictures side by side with a line or two of facts under each and one status line
 * below. showMaking() comes first and leaves the earlier pictures in place; showPreview() then
 * replaces pictures, facts and status together, and showNothing() empties them and gives a reason.
 * The window computes nothing about the video itself: it only words and scales what the Preview
 * holds.
 */
#include "preview/gui/PreviewWindow.h"

#include "platform/gui/WindowLook.h"

#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The smallest size, 320 by 180, keeps a box open for each picture before there is one to show.
QLabel* pictureLabel(const char* name, const QString& accessibleName) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(PreviewWindow::kPictureSide, PreviewWindow::kPictureSide * 9 / 16);
    label->setAccessibleName(accessibleName);
    return label;
}

// In its own proportions, as large as the box allows.
QPixmap shown(const QByteArray& png) {
    QPixmap picture;
    // Empty or unreadable bytes give a null pixmap, which leaves the label without a picture; a
    // preview with no output picture relies on this.
    if (!picture.loadFromData(png, "PNG"))
        return {};
    // The longer side becomes 320: 640 x 360 is shown as 320 x 180, and 480 x 640 as 240 x 320.
    // Smaller pictures are enlarged in the same way.
    return picture.scaled(PreviewWindow::kPictureSide, PreviewWindow::kPictureSide,
                          Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The size is the stored frame's and the aspect is the one it is displayed in, so the two can
// differ: 720 x 576 may stand beside 16:9.
QString frameText(const ProbeFrame& frame) {
    return PreviewWindow::tr("%1 x %2, aspect %3")
        .arg(frame.frameSize.width())
        .arg(frame.frameSize.height())
        .arg(frame.displayAspect);
}

} // namespace

QString PreviewWindow::caption() {
    return tr("Preview");
}

// CustomizeWindowHint turns off the default title bar hints, so just the ones named here apply.
PreviewWindow::PreviewWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(caption());
    setAccessibleName(caption());
    takeOwnerIcon(this, owner);

    auto* sourceTitle = new QLabel(tr("Source"));
    auto* outputTitle = new QLabel(tr("Output"));
    lblSourcePicture = pictureLabel("lblSourcePicture", tr("Source picture"));
    lblOutputPicture = pictureLabel("lblOutputPicture", tr("Output picture"));
    lblSourceFacts = new QLabel;
    lblSourceFacts->setObjectName(QStringLiteral("lblSourceFacts"));
    lblOutputFacts = new QLabel;
    lblOutputFacts->setObjectName(QStringLiteral("lblOutputFacts"));
    lblOutputFacts->setWordWrap(true);
    lblStatus = new QLabel;
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    btnClose = new QPushButton(tr("Close"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(sourceTitle, 0, 0);
    grid->addWidget(outputTitle, 0, 1);
    grid->addWidget(lblSourcePicture, 1, 0);
    grid->addWidget(lblOutputPicture, 1, 1);
    grid->addWidget(lblSourceFacts, 2, 0);
    grid->addWidget(lblOutputFacts, 2, 1);
    // Setting the layout on the dialog makes the dialog the parent of the labels and the button,
    // which were made without one.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblStatus);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
}

void PreviewWindow::showMaking(const QString& fileName) {
    // Kept for showPreview(), whose Preview does not carry the file's name.
    m_fileName = fileName;
    lblStatus->setText(tr("Making the preview of %1 ...").arg(fileName));
}

void PreviewWindow::showPreview(const Preview& preview) {
    lblSourcePicture->setPixmap(shown(preview.source.png));
    lblOutputPicture->setPixmap(shown(preview.output.png));
    lblSourcePicture->setAccessibleDescription(m_fileName);
    const bool hasSource = preview.source.result == ProbeFrame::Result::Picture;
    lblSourceFacts->setText(hasSource ? frameText(preview.source) : QString());
    QString output;
    if (preview.output.result == ProbeFrame::Result::Picture)
        output = frameText(preview.output);
    // The estimate does not depend on an output picture, so it can stand alone, as for a
    // sound-only preset; the line break is added only after a frame line.
    if (preview.estimatedBytes)
        output +=
            (output.isEmpty() ? QString() : QStringLiteral("\n")) +
            tr("Estimated size: %1").arg(QLocale().formattedDataSize(*preview.estimatedBytes));
    lblOutputFacts->setText(output);
    lblOutputPicture->setAccessibleDescription(output);

    QString status;
    // The order matters: without a source picture nothing later can be explained, and a sound-only
    // preset has no output picture by design, so it must be ruled out before that counts as a
    // failure. When both pictures are there the status stays empty, which removes the "Making"
    // text.
    if (!hasSource)
        status = preview.source.result == ProbeFrame::Result::NoVideo
                     ? tr("The file has no picture.")
                     : tr("No picture could be read from the file.");
    else if (preview.soundOnly)
        status = tr("This preset writes sound only.");
    else if (preview.output.result != ProbeFrame::Result::Picture)
        status = tr("The preview could not be made: %1").arg(preview.problem);
    lblStatus->setText(status);
}

void PreviewWindow::showNothing(const QString& why) {
    lblSourcePicture->clear();
    lblOutputPicture->clear();
    lblSourceFacts->clear();
    lblOutputFacts->clear();
    lblStatus->setText(why);
}
