#pragma once

#include <QDialog>

class QLabel;
class QPixmap;
class QPlainTextEdit;
class QPushButton;

// "Video File Information": the input description of one probe text, read-only, copyable.
class TextWindow : public QDialog {
    Q_OBJECT
  public:
    explicit TextWindow(QWidget* owner = nullptr);

    // Shows the input description of a probe text (the window is not shown by this).
    void setInfo(const QString& info);
    // Shows the file's thumbnail beside the text, named by the file's name; none: no picture.
    void setPicture(const QPixmap& picture, const QString& fileName);

    QLabel* lblPicture;

  private:
    void btnCopyClicked();

    QPlainTextEdit* txtInfo;
    QPushButton* btnCopy;
    QPushButton* btnOk;
};
