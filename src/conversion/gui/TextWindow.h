#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Video File Information": the input description of one probe text, read-only, copyable.
class TextWindow : public QDialog {
    Q_OBJECT
  public:
    explicit TextWindow(QWidget* owner = nullptr);

    // Shows the input description of a probe text (the window is not shown by this).
    void setInfo(const QString& info);

  private:
    void btnCopyClicked();

    QPlainTextEdit* txtInfo;
    QPushButton* btnCopy;
    QPushButton* btnOk;
};
