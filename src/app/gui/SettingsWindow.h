#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Progrom Settings": what to do with existing output files, the encoder's priority and the
// action after a batch. Filled from the settings once, when created; afterwards it keeps the
// user's last selection, also after Cancel.
class Settings;

class SettingsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit SettingsWindow(Settings& settings, QWidget* owner = nullptr);

  private:
    Settings& m_settings;
    void btnOKClicked();

    QGroupBox* groupOutput;
    QLabel* lblTargetExists;
    // Items 0 "Rename new file" and 1 "Overwrite existing file".
    QButtonGroup* opRename;
    QGroupBox* groupConvertProcess;
    QLabel* lblPriority;
    QComboBox* cmbPriority;
    QLabel* lblWhenDone;
    QComboBox* cmbDone;
    QLabel* lblFilesAtOnce;
    QSpinBox* spinFilesAtOnce; // 0 shows as "Automatic"
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
