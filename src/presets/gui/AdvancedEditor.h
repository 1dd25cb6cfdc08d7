#pragma once

#include "presets/PresetEditorHost.h"
#include "presets/PresetEditorRules.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The advanced settings editor: the current preset's settings, chosen from fixed lists. A
// dialog for its keys: Return presses OK (or the focused button), Escape hides it.
class AdvancedEditor : public QDialog {
    Q_OBJECT
  public:
    AdvancedEditor(PresetEditorHost& host, QWidget* owner);

    // Shows preset in the lists (a null preset changes no list) and the video group's state.
    void showPreset(const PresetPtr& preset);
    // A new record from the lists' selected entries; changes no list.
    PresetPtr presetFromLists() const;

  Q_SIGNALS:
    // The selected entry of one of the lists changed.
    void choicesChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void fillLists();
    static void setDropDownWidth(QComboBox* list, int pixels);
    // Selects the entry that stands for value, appending value when none does.
    static void selectListItem(QComboBox* list, const QString& value);
    void selectOrInitial(QComboBox* list, const QString& value);
    void save();
    void saveAs();
    // The nine lists, in order.
    QList<QComboBox*> lists() const;
    // The texts the nine lists show, in order.
    QStringList listTexts() const;

    PresetEditorHost& m_host;
    PresetPtr m_shownPreset;
    QStringList m_shownTexts; // listTexts() as showPreset left them

    QGroupBox* m_videoGroup = nullptr;
    QGroupBox* m_audioGroup = nullptr;
    QComboBox* m_videoSizeList = nullptr;
    QComboBox* m_videoBitrateList = nullptr;
    QComboBox* m_frameRateList = nullptr;
    QComboBox* m_aspectRatioList = nullptr;
    QComboBox* m_audioBitrateList = nullptr;
    QComboBox* m_sampleRateList = nullptr;
    QComboBox* m_channelsList = nullptr;
    QComboBox* m_volumeList = nullptr;
    QComboBox* m_disableAudioList = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_saveAsButton = nullptr;
    QLabel* m_statusLabel = nullptr;
};
