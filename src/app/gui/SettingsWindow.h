#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class Settings;

// "Progrom Settings": what to do with existing output files, the encoder's priority and the
// action after a batch. Filled from the settings once, when created; afterwards it keeps the
// user's last selection, also after Cancel.
class SettingsWindow : public QDialog {
    Q_OBJECT
  public:
    explicit SettingsWindow(Settings& settings, QWidget* owner = nullptr);

  private:
    Settings& m_settings;
    void saveAndClose();

    QGroupBox* m_outputGroup;
    QLabel* m_targetExistsLabel;
    // Items 0 "Rename new file" and 1 "Overwrite existing file".
    QButtonGroup* m_existingFileChoice;
    QGroupBox* m_convertProcessGroup;
    QLabel* m_priorityLabel;
    QComboBox* m_priorityList;
    QLabel* m_whenDoneLabel;
    QComboBox* m_whenDoneList;
    QLabel* m_filesAtOnceLabel;
    QSpinBox* m_filesAtOnceBox; // 0 shows as "Automatic"
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};
