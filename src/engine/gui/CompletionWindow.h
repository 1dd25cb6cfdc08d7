#pragma once

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

// "Conversion Completed": shown modally over the progress window after a complete batch.
class CompletionWindow : public QDialog {
    Q_OBJECT
  public:
    // outputFolderText gives the text of the main window's output folder box when asked.
    explicit CompletionWindow(std::function<QString()> outputFolderText, QWidget* owner = nullptr);

    // Shows the window modally, centred on over, and returns at once (finished() tells when it
    // is closed). note: a line shown under the window's text (how many files were converted
    // when not all were), or empty for none.
    void showOver(QWidget* over, const QString& note = QString());

  private:
    void btnOkClicked();
    void btnOpenOutputClicked();

    std::function<QString()> m_outputFolderText;
    QLabel* lblHint;
    QLabel* lblSummary;
    QFrame* lineSeparator;
    QPushButton* btnOk;
    QPushButton* btnOpenOutput;
};
