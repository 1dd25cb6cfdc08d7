#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Progrom Settings": what to do with existing output files, the encoder's priority and the
// action after a batch. Filled from the settings once, when created; afterwards it keeps the
// user's last selection, also after Cancel.
class SettingsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit SettingsWindow(QWidget* owner = nullptr);

  private:
    void btnOKClicked();

    QGroupBox* GroupBox1;
    QLabel* lbl1;
    // Items 0 "Rename new file" and 1 "Overwrite existing file".
    QButtonGroup* opRename;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QComboBox* cmbPriority;
    QLabel* Label2;
    QComboBox* cmbDone;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
