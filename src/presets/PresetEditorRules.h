#pragma once

#include "presets/Preset.h"

#include <QString>
#include <QStringList>

// What the advanced settings editor shows for a preset and what it builds from its lists.
namespace PresetEditorRules {

// The lists' entries, in order, and the entry selected when they are filled.
struct ChoiceList {
    QStringList entries;
    QString initial;
};
ChoiceList videoSizes();
ChoiceList videoBitrates();
ChoiceList frameRates();
ChoiceList aspectRatios();
ChoiceList audioBitrates();
ChoiceList sampleRates();
ChoiceList channelCounts();
ChoiceList volumes();
ChoiceList disableAudioChoices();

// Index of the entry that stands for value: the first entry that begins with it as a whole
// value (the entry ends there, or goes on with neither a digit nor a '.'). An empty value
// stands for the first entry. -1 when no entry does (the caller appends the value).
int entryFor(const QStringList& entries, const QString& value);

// Bits per second as digits to the editor's "k" form: 128000 -> "128k", 10200 -> "10.2k".
// Empty when the text is not a decimal number.
QString kiloText(const QString& bitsPerSecond);

// The values shown for a preset, one per list. An empty value (a value the preset does not
// give as a number) shows the list's initial entry.
struct Choices {
    QString videoSize;
    QString videoBitrate;
    QString frameRate;
    QString aspectRatio;
    QString audioBitrate;
    QString sampleRate;
    QString channels;
    QString volume;
    QString disableAudio;
};
// What each list shows for preset. For an audio-only destination the video lists keep what
// they show, and the video values are not used.
Choices choicesFor(const Preset& preset, bool audioOnly);

// A new record from the lists' selected texts, with shown's name, codecs and extension.
PresetPtr presetFrom(const Choices& selected, const Preset& shown);

} // namespace PresetEditorRules
