#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// "About <product>": product name, version, a legal notice and the system information button.
class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(QWidget* owner = nullptr);

    // Starts the desktop's system information program, or says that there is none.
    void StartSysInfo();

  protected:
    // The texts come from the product information at every showing.
    void showEvent(QShowEvent* event) override;

  private:
    void load();

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDisclaimer;
    QFrame* Line1;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};
