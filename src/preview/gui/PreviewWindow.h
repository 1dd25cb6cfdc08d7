#pragma once

#include "preview/PreviewRun.h"

#include <QDialog>

class QLabel;
class QPushButton;

// "Preview": the selected file's picture beside the picture the chosen preset makes of it, each
// in its true proportions, with the output's frame size, aspect and estimated size under it.
// Not modal: the main window and the editor stay usable while it is open.
class PreviewWindow : public QDialog {
    Q_OBJECT
  public:
    // "Preview": the window's title, and the name of what opens it.
    static QString caption();
    explicit PreviewWindow(QWidget* owner = nullptr);

    // The file the preview is being made of.
    void showMaking(const QString& fileName);
    void showPreview(const Preview& preview);
    // No preview can be made (no file or no preset): why.
    void showNothing(const QString& why);

    QLabel* lblSourcePicture = nullptr;
    QLabel* lblSourceFacts = nullptr;
    QLabel* lblOutputPicture = nullptr;
    QLabel* lblOutputFacts = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnClose = nullptr;

    // The largest width and height a picture is shown at.
    static constexpr int kPictureSide = 320;

  private:
    QString m_fileName;
};
