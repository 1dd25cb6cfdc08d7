/*
 * Shows the host's current preset as entries in nine drop-down lists and builds a new record from
 * whatever they show. PresetEditorRules translates both ways between a record and the list texts;
 * this class fills the lists, selects entries and reads them back. showPreset remembers the preset
 * and the texts it left in the lists, and save and saveAs depend on both. OK hands the new record
 * to the host and hides the window, while closing or cancelling just hides it, and the next
 * showing loads the current preset again.
 */
#include "presets/gui/AdvancedEditor.h"

#include "presets/AudioOnly.h"
#include "presets/PresetSelection.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Name of the dynamic property in which fill leaves a list's initial entry and from which
// selectOrInitial reads it.
const char kInitialEntry[] = "initialEntry";

// Appends one caption and list below the rows the grid has so far, so the order of the calls is
// the order on screen. The size policy ties the list's width to 14 characters and not to its
// entries, so an entry appended later does not widen the fixed-size window.
QComboBox* addRow(QGridLayout* grid, const char* labelName, const QString& caption,
                  const char* listName) {
    auto* label = new QLabel(caption);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(listName));
    list->setEditable(false);
    list->setMinimumContentsLength(14);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(list);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row, 1);
    return list;
}

void fill(QComboBox* list, const PresetEditorRules::ChoiceList& choices) {
    list->addItems(choices.entries);
    list->setProperty(kInitialEntry, choices.initial);
    list->setCurrentIndex(static_cast<int>(choices.entries.indexOf(choices.initial)));
}

} // namespace

// The order matters: the lists must exist before they are filled, and the size is fixed once the
// controls are laid out. The host is kept by reference and has to outlive the dialog.
// CustomizeWindowHint drops the default window decorations, leaving the title and the close button
// asked for here.
AdvancedEditor::AdvancedEditor(PresetEditorHost& host, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_host(host) {
    setObjectName(QStringLiteral("AdvancedEditor"));
    setWindowTitle(tr("Advanced Settings"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    buildControls();
    fillLists();
    setFixedSize(sizeHint());
    showPreset(m_host.currentPreset());
}

void AdvancedEditor::buildControls() {
    m_videoGroup = new QGroupBox; // titled by showPreset
    m_videoGroup->setObjectName(QStringLiteral("groupVideo"));
    auto* video = new QGridLayout(m_videoGroup);
    m_videoSizeList = addRow(video, "lblVideoSize", tr("Video Size:"), "cmbVideoSize");
    m_videoBitrateList = addRow(video, "lblVideoBitrate", tr("Video Bitrate:"), "cmbVideoBitrate");
    m_frameRateList = addRow(video, "lblFrameRate", tr("Frame Rate:"), "cmbFrameRate");
    m_aspectRatioList = addRow(video, "lblAspRate", tr("Aspect Ratio:"), "cmbAspRatio");

    m_audioGroup = new QGroupBox(tr("Audio Settings"));
    m_audioGroup->setObjectName(QStringLiteral("groupAudio"));
    auto* audio = new QGridLayout(m_audioGroup);
    m_audioBitrateList = addRow(audio, "lblAutioBitrate", tr("Audio Bitrate:"), "cmbAudioBitrate");
    m_sampleRateList = addRow(audio, "lblSampleRate", tr("Sample Rate:"), "cmbSampleRate");
    m_channelsList = addRow(audio, "lblChannels", tr("Chanels:"), "cmbChannels");
    m_volumeList = addRow(audio, "lblVolume", tr("Volume:"), "cmbVolume");
    m_disableAudioList = addRow(audio, "lblDsiableAudio", tr("Disable Audio:"), "cmbDisableAudio");
    // Both groups align their lists on one column.
    for (QGridLayout* grid : {video, audio})
        grid->setColumnMinimumWidth(0, 90);

    m_okButton = new QPushButton(tr("OK"));
    m_okButton->setObjectName(QStringLiteral("btnSave"));
    // Return presses this button when no other button has the focus.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_saveAsButton = new QPushButton(tr("Save as Preset..."));
    m_saveAsButton->setObjectName(QStringLiteral("btnSaveAs"));
    m_saveAsButton->setToolTip(tr("Keep these settings as a preset of your own"));
    m_statusLabel = new QLabel;
    m_statusLabel->setObjectName(QStringLiteral("lblStatus"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_okButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_videoGroup);
    layout->addWidget(m_audioGroup);
    layout->addLayout(buttons);
    layout->addWidget(m_saveAsButton);
    layout->addWidget(m_statusLabel);

    connect(m_okButton, &QPushButton::clicked, this, &AdvancedEditor::save);
    // The dialog's Escape rejects it, which hides it as Cancel does.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveAsButton, &QPushButton::clicked, this, &AdvancedEditor::saveAs);
}

// The signals are connected after the filling, so that putting in the entries does not emit
// choicesChanged. Later calls of showPreset do emit it for each list whose text changes.
void AdvancedEditor::fillLists() {
    using namespace PresetEditorRules;
    fill(m_videoSizeList, videoSizes());
    fill(m_videoBitrateList, videoBitrates());
    fill(m_frameRateList, frameRates());
    fill(m_aspectRatioList, aspectRatios());
    fill(m_audioBitrateList, audioBitrates());
    fill(m_sampleRateList, sampleRates());
    fill(m_channelsList, channelCounts());
    fill(m_volumeList, volumes());
    fill(m_disableAudioList, disableAudioChoices());
    setDropDownWidth(m_videoSizeList, 120);
    setDropDownWidth(m_audioBitrateList, 150);
    for (QComboBox* list : lists())
        connect(list, &QComboBox::currentTextChanged, this, &AdvancedEditor::choicesChanged);
}

// Widens just the opened list, so longer entries can be read there while the closed box keeps its
// width.
void AdvancedEditor::setDropDownWidth(QComboBox* list, int pixels) {
    list->view()->setMinimumWidth(pixels);
}

void AdvancedEditor::selectListItem(QComboBox* list, const QString& value) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->itemText(i));
    int index = PresetEditorRules::entryFor(entries, value);
    // A value without an entry is added at the end, so it is shown and not replaced by a near one:
    // in a list of 5 entries it gets index 5. It stays in the list for as long as the dialog
    // exists.
    if (index < 0) {
        list->addItem(value);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

// An empty value means the preset says nothing about this setting, so the list goes back to the
// entry fill selected, not to the one a previous preset left behind.
void AdvancedEditor::selectOrInitial(QComboBox* list, const QString& value) {
    selectListItem(list, value.isEmpty() ? list->property(kInitialEntry).toString() : value);
}

// For an audio destination the video lists are disabled and keep the texts they had. The preset is
// remembered even when it is null, which is what makes save and saveAs do nothing then.
void AdvancedEditor::showPreset(const PresetPtr& preset) {
    const bool audioOnly = isAudioDestination(m_host.destinationText());
    m_videoGroup->setEnabled(!audioOnly);
    m_videoGroup->setTitle(audioOnly ? tr("Video Settings (Not available)") : tr("Video Settings"));
    // A destination without presets leaves nothing to show or to replace.
    m_shownPreset = preset;
    if (!preset)
        return;
    const PresetEditorRules::Choices c = PresetEditorRules::choicesFor(*preset, audioOnly);
    selectOrInitial(m_audioBitrateList, c.audioBitrate);
    selectOrInitial(m_sampleRateList, c.sampleRate);
    selectOrInitial(m_channelsList, c.channels);
    selectOrInitial(m_volumeList, c.volume);
    selectOrInitial(m_disableAudioList, c.disableAudio);
    if (!audioOnly) {
        selectOrInitial(m_videoSizeList, c.videoSize);
        selectOrInitial(m_videoBitrateList, c.videoBitrate);
        selectOrInitial(m_frameRateList, c.frameRate);
        selectOrInitial(m_aspectRatioList, c.aspectRatio);
    }
    // Read back from the lists, not taken from the preset, because an entry may stand for a value
    // written differently. Comparing list texts with list texts then reports real changes of
    // choice.
    m_shownTexts = listTexts();
}

QList<QComboBox*> AdvancedEditor::lists() const {
    return {m_videoSizeList,   m_videoBitrateList, m_frameRateList,
            m_aspectRatioList, m_audioBitrateList, m_sampleRateList,
            m_channelsList,    m_volumeList,       m_disableAudioList};
}

QStringList AdvancedEditor::listTexts() const {
    QStringList texts;
    for (const QComboBox* list : lists())
        texts.append(list->currentText());
    return texts;
}

// The shown preset is the base the selected texts are applied to; without one, a default record
// takes its place.
PresetPtr AdvancedEditor::presetFromLists() const {
    PresetEditorRules::Choices selected;
    selected.videoSize = m_videoSizeList->currentText();
    selected.videoBitrate = m_videoBitrateList->currentText();
    selected.frameRate = m_frameRateList->currentText();
    selected.aspectRatio = m_aspectRatioList->currentText();
    selected.audioBitrate = m_audioBitrateList->currentText();
    selected.sampleRate = m_sampleRateList->currentText();
    selected.channels = m_channelsList->currentText();
    selected.volume = m_volumeList->currentText();
    selected.disableAudio = m_disableAudioList->currentText();
    return PresetEditorRules::presetFrom(selected, m_shownPreset ? *m_shownPreset : Preset{});
}

// The second argument tells the host whether a list differs from what showPreset left. Choosing
// another entry and then the first one again counts as unchanged. The window is hidden in either
// case.
void AdvancedEditor::save() {
    // With no preset shown there is nothing to put a new record in place of.
    if (m_shownPreset)
        m_host.updateCurrentPreset(presetFromLists(), listTexts() != m_shownTexts);
    hide();
}

// The window stays open, and the shown preset and the remembered texts stay as they were.
void AdvancedEditor::saveAs() {
    if (m_shownPreset)
        m_host.saveAsPreset(presetFromLists());
}

void AdvancedEditor::showEvent(QShowEvent* event) {
    // Choices left unconfirmed when the window was hidden give way to the current preset. (Not
    // on activation: closing a list's drop-down activates the window and would undo the choice.)
    showPreset(m_host.currentPreset());
    QDialog::showEvent(event);
}

// The event is ignored so that Qt does not close the dialog itself; it is just hidden, and the
// same object can be shown again.
void AdvancedEditor::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}
