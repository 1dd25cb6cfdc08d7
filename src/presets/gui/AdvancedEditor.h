#pragma once

#include "presets/PresetEditorHost.h"
#include "presets/PresetEditorRules.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The advanced settings editor: the current preset's settings, chosen from fixed lists.
class AdvancedEditor : public QWidget {
    Q_OBJECT
  public:
    AdvancedEditor(PresetEditorHost& host, QWidget* owner);

    // Shows preset in the lists (a null preset changes no list) and the video group's state.
    void updateGUI(const PresetPtr& preset);
    // A new record from the lists' selected entries; changes no list.
    PresetPtr updateGUItoPreset() const;
    // Selects the entry that stands for value, appending value when none does.
    static void selectListItem(QComboBox* list, const QString& value);

    QGroupBox* groupVideo = nullptr;
    QGroupBox* groupAudio = nullptr;
    QComboBox* cmbVideoSize = nullptr;
    QComboBox* cmbVideoBitrate = nullptr;
    QComboBox* cmbFrameRate = nullptr;
    QComboBox* cmbAspRatio = nullptr;
    QComboBox* cmbAudioBitrate = nullptr;
    QComboBox* cmbSampleRate = nullptr;
    QComboBox* cmbChannels = nullptr;
    QComboBox* cmbVolume = nullptr;
    QComboBox* cmbDisableAudio = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnSaveAs = nullptr;
    QLabel* lblStatus = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter confirms (OK) and Escape dismisses (Cancel), as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildControls();
    void initcomponents();
    static void setDropDownWidth(QComboBox* list, int pixels);
    void selectOrInitial(QComboBox* list, const QString& value);
    void save();
    void saveAs();
    // The texts the nine lists show, in order.
    QStringList listTexts() const;

    PresetEditorHost& m_host;
    PresetPtr m_shownPreset;
    QStringList m_shownTexts; // listTexts() as updateGUI left them
};
