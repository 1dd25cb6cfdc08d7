#include "presets/gui/AdvancedEditor.h"

#include "presets/AudioOnly.h"
#include "presets/PresetSelection.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char kInitialEntry[] = "initialEntry";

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

AdvancedEditor::AdvancedEditor(PresetEditorHost& host, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_host(host) {
    setObjectName(QStringLiteral("AdvancedEditor"));
    setWindowTitle(tr("Advanced Settings"));
    if (owner)
        setWindowIcon(owner->windowIcon());
    buildControls();
    initcomponents();
    setFixedSize(sizeHint());
    updateGUI(m_host.currentPreset());
}

void AdvancedEditor::buildControls() {
    groupVideo = new QGroupBox(tr("Video Settings"));
    groupVideo->setObjectName(QStringLiteral("groupVideo"));
    auto* video = new QGridLayout(groupVideo);
    cmbVideoSize = addRow(video, "lblVideoSize", tr("Video Size:"), "cmbVideoSize");
    cmbVideoBitrate = addRow(video, "lblVideoBitrate", tr("Video Bitrate:"), "cmbVideoBitrate");
    cmbFrameRate = addRow(video, "lblFrameRate", tr("Frame Rate:"), "cmbFrameRate");
    cmbAspRatio = addRow(video, "lblAspRate", tr("Aspect Ratio:"), "cmbAspRatio");

    groupAudio = new QGroupBox(tr("Audio Settings"));
    groupAudio->setObjectName(QStringLiteral("groupAudio"));
    auto* audio = new QGridLayout(groupAudio);
    cmbAudioBitrate = addRow(audio, "lblAutioBitrate", tr("Audio Bitrate:"), "cmbAudioBitrate");
    cmbSampleRate = addRow(audio, "lblSampleRate", tr("Sample Rate:"), "cmbSampleRate");
    cmbChannels = addRow(audio, "lblChannels", tr("Chanels:"), "cmbChannels");
    cmbVolume = addRow(audio, "lblVolume", tr("Volume:"), "cmbVolume");
    cmbDisableAudio = addRow(audio, "lblDsiableAudio", tr("Disable Audio:"), "cmbDisableAudio");
    // Both groups align their lists on one column.
    for (QGridLayout* grid : {video, audio})
        grid->setColumnMinimumWidth(0, 90);

    btnSave = new QPushButton(tr("OK"));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnSaveAs = new QPushButton(tr("Save as Preset..."));
    btnSaveAs->setObjectName(QStringLiteral("btnSaveAs"));
    btnSaveAs->setToolTip(tr("Keep these settings as a preset of your own"));
    lblStatus = new QLabel;
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupVideo);
    layout->addWidget(groupAudio);
    layout->addLayout(buttons);
    layout->addWidget(btnSaveAs);
    layout->addWidget(lblStatus);

    connect(btnSave, &QPushButton::clicked, this, &AdvancedEditor::save);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnSaveAs, &QPushButton::clicked, this, &AdvancedEditor::saveAs);
}

void AdvancedEditor::initcomponents() {
    using namespace PresetEditorRules;
    fill(cmbVideoSize, videoSizes());
    fill(cmbVideoBitrate, videoBitrates());
    fill(cmbFrameRate, frameRates());
    fill(cmbAspRatio, aspectRatios());
    fill(cmbAudioBitrate, audioBitrates());
    fill(cmbSampleRate, sampleRates());
    fill(cmbChannels, channelCounts());
    fill(cmbVolume, volumes());
    fill(cmbDisableAudio, disableAudioChoices());
    setDropDownWidth(cmbVideoSize, 120);
    setDropDownWidth(cmbAudioBitrate, 150);
}

void AdvancedEditor::setDropDownWidth(QComboBox* list, int pixels) {
    list->view()->setMinimumWidth(pixels);
}

void AdvancedEditor::selectListItem(QComboBox* list, const QString& value) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->itemText(i));
    int index = PresetEditorRules::entryFor(entries, value);
    if (index < 0) {
        list->addItem(value);
        index = list->count() - 1;
    }
    list->setCurrentIndex(index);
}

void AdvancedEditor::selectOrInitial(QComboBox* list, const QString& value) {
    selectListItem(list, value.isEmpty() ? list->property(kInitialEntry).toString() : value);
}

void AdvancedEditor::updateGUI(const PresetPtr& preset) {
    const bool audioOnly = isAudioDestination(m_host.destinationText());
    groupVideo->setEnabled(!audioOnly);
    groupVideo->setTitle(audioOnly ? tr("Video Settings (Not available)") : tr("Video Settings"));
    // A destination without presets leaves nothing to show or to replace.
    m_shownPreset = preset;
    if (!preset)
        return;
    const PresetEditorRules::Choices c = PresetEditorRules::choicesFor(*preset, audioOnly);
    selectOrInitial(cmbAudioBitrate, c.audioBitrate);
    selectOrInitial(cmbSampleRate, c.sampleRate);
    selectOrInitial(cmbChannels, c.channels);
    selectOrInitial(cmbVolume, c.volume);
    selectOrInitial(cmbDisableAudio, c.disableAudio);
    if (!audioOnly) {
        selectOrInitial(cmbVideoSize, c.videoSize);
        selectOrInitial(cmbVideoBitrate, c.videoBitrate);
        selectOrInitial(cmbFrameRate, c.frameRate);
        selectOrInitial(cmbAspRatio, c.aspectRatio);
    }
    m_shownTexts = listTexts();
}

QStringList AdvancedEditor::listTexts() const {
    QStringList texts;
    for (const QComboBox* list :
         {cmbVideoSize, cmbVideoBitrate, cmbFrameRate, cmbAspRatio, cmbAudioBitrate, cmbSampleRate,
          cmbChannels, cmbVolume, cmbDisableAudio})
        texts.append(list->currentText());
    return texts;
}

PresetPtr AdvancedEditor::updateGUItoPreset() const {
    PresetEditorRules::Choices selected;
    selected.videoSize = cmbVideoSize->currentText();
    selected.videoBitrate = cmbVideoBitrate->currentText();
    selected.frameRate = cmbFrameRate->currentText();
    selected.aspectRatio = cmbAspRatio->currentText();
    selected.audioBitrate = cmbAudioBitrate->currentText();
    selected.sampleRate = cmbSampleRate->currentText();
    selected.channels = cmbChannels->currentText();
    selected.volume = cmbVolume->currentText();
    selected.disableAudio = cmbDisableAudio->currentText();
    return PresetEditorRules::presetFrom(selected, m_shownPreset ? *m_shownPreset : Preset{});
}

void AdvancedEditor::save() {
    // With no preset shown there is nothing to put a new record in place of.
    if (m_shownPreset)
        m_host.updateCurrentPreset(updateGUItoPreset(), listTexts() != m_shownTexts);
    hide();
}

void AdvancedEditor::saveAs() {
    if (m_shownPreset)
        m_host.saveAsPreset(updateGUItoPreset());
}

void AdvancedEditor::showEvent(QShowEvent* event) {
    // Choices left unconfirmed when the window was hidden give way to the current preset. (Not
    // on activation: closing a list's drop-down activates the window and would undo the choice.)
    updateGUI(m_host.currentPreset());
    QWidget::showEvent(event);
}

void AdvancedEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (btnCancel->hasFocus())
            hide();
        else if (btnSaveAs->hasFocus())
            saveAs();
        else
            save();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void AdvancedEditor::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}
