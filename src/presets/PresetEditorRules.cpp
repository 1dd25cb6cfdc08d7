/*
 * Converts between a preset record and the texts of the editor's lists. choicesFor turns a record
 * into one text per list, entryFor finds the entry that stands for such a text, and presetFrom
 * builds a new record from the selected entries. Records hold bit rates in bits per second and the
 * lists in thousands, so kiloText and bitsFromKilo must stay inverse to each other.
 */
#include "presets/PresetEditorRules.h"

#include <cmath>

namespace PresetEditorRules {

namespace {

// presetFrom recognises this choice by the word "Keep" in it, and entryFor compares case, so the
// spelling must match the lists' entries.
const QString kKeep = QStringLiteral("Keep Original");

QStringList texts(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result.append(QString::fromLatin1(item));
    return result;
}

bool isDecimal(const QString& text, double* value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Text before the first occurrence of mark (the whole text when it does not occur).
QString before(const QString& text, QChar mark) {
    const qsizetype at = text.indexOf(mark);
    return at < 0 ? text : text.left(at);
}

// "<number>k ..." to bits per second as digits; empty when there is no number.
QString bitsFromKilo(const QString& entry) {
    double kilo = 0;
    if (!isDecimal(before(entry, u'k'), &kilo))
        return {};
    // Rounds because a fraction such as 10.2 has no exact binary form: "10.2k" gives 10200, and
    // "32k (Near FM radio)" gives 32000.
    return QString::number(std::llround(kilo * 1000.0));
}

} // namespace

// An entry must start with the size and put a '-' before its label, since presetFrom cuts at the
// first '-' and splits the rest at 'x'.
ChoiceList videoSizes() {
    return {texts({"Keep Original", "128x96 - sqcif", "176x144 - qcif", "352x288 - cif",
                   "704x576 - 4cif", "160x120 - qqvga", "320x240 - qvga", "640x480 - vga",
                   "800x600 - svga", "1024x768 - xga", "1600x1200 - uxga", "1280x1024 - sxga",
                   "852x480 - wvga", "1366x768 - wxga", "320x200 - cga", "640x350 - ega",
                   "852x480 - hd480", "1280x720 - hd720", "1920x1080 - hd1080"}),
            kKeep};
}
ChoiceList videoBitrates() {
    return {texts({"Keep Original", "2400k", "1300k", "800k", "600k", "400k", "200k"}), kKeep};
}
ChoiceList frameRates() {
    return {texts({"29.97", "25", "15", "10"}), QStringLiteral("29.97")};
}
ChoiceList aspectRatios() {
    return {texts({"Keep Original", "4:3", "16:9", "37:20", "47:20"}), kKeep};
}
ChoiceList audioBitrates() {
    return {texts({"10.2k", "12.2k", "20k", "24k", "32k (Near FM radio)", "40k", "48k (FM radio)",
                   "56k", "64k (Better than FM)", "80k", "96k (near CD quality)", "112k",
                   "128k (CD Quality)", "160k", "192k (Better than CD)", "224k", "256k",
                   "320k (No lost Quality)"}),
            QStringLiteral("160k")};
}
ChoiceList sampleRates() {
    return {texts({"8000", "11025", "12000", "16000", "22050", "24000", "32000", "44100", "48000"}),
            QStringLiteral("44100")};
}
ChoiceList channelCounts() {
    return {texts({"1 (Mono)", "2 (Stereo)", "6 (AC3 5.1)"}), QStringLiteral("2 (Stereo)")};
}
ChoiceList volumes() {
    return {texts({"0%", "25%", "50%", "75%", "100%", "125%", "150%", "175%", "200%"}),
            QStringLiteral("100%")};
}
ChoiceList disableAudioChoices() {
    return {texts({"False", "True"}), QStringLiteral("False")};
}

int entryFor(const QStringList& entries, const QString& value) {
    if (value.isEmpty())
        return entries.isEmpty() ? -1 : 0;
    // The first match wins: "852x480" gives index 12, the wvga entry, though the hd480 entry has
    // the same size. The length comparison below must stay ahead of at(), which needs an index
    // inside the entry.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        if (!entry.startsWith(value, Qt::CaseSensitive))
            continue;
        // "400k" must not stand for "4000k", nor "1" for "15" or "29" for "29.97".
        const bool wholeValue =
            entry.size() == value.size() || value.back().isSpace() ||
            (!entry.at(value.size()).isDigit() && entry.at(value.size()) != u'.');
        if (wholeValue)
            return static_cast<int>(i);
    }
    return -1;
}

QString kiloText(const QString& bitsPerSecond) {
    double bits = 0;
    if (!isDecimal(bitsPerSecond, &bits))
        return {};
    // Fifteen significant digits keep what the default six would round: 1234567 gives "1234.567k",
    // not "1234.57k". The 'g' format adds no trailing zeros, so the text can match a list entry.
    return QString::number(bits / 1000.0, 'g', 15) + u'k';
}

Choices choicesFor(const Preset& preset, bool audioOnly) {
    Choices c;
    c.audioBitrate = kiloText(preset.audioBitrate);
    c.sampleRate = preset.sampleRate;
    c.channels = preset.channels;
    c.volume = preset.adjustVolume;
    c.disableAudio = preset.disableAudio ? QStringLiteral("True") : QStringLiteral("False");
    if (audioOnly)
        return c;
    c.videoSize = preset.keepSize ? kKeep : preset.videoWidth + u'x' + preset.videoHeight;
    c.videoBitrate = preset.videoBitrate.contains(QStringLiteral("Keep"))
                         ? preset.videoBitrate
                         : kiloText(preset.videoBitrate);
    c.frameRate = preset.frameRate;
    c.aspectRatio = preset.aspectRatio;
    return c;
}

PresetPtr presetFrom(const Choices& selected, const Preset& shown) {
    // A fresh record, because shown may be the very object the preset table holds, and writing
    // into it would change the listed preset.
    auto preset = std::make_shared<Preset>();
    if (selected.videoSize.contains(QStringLiteral("Keep"))) {
        preset->keepSize = true;
    } else {
        // "1280x720 - hd720" is cut to "1280x720 " and split into "1280" and "720"; without the
        // cut the label would land in the height. A text with no 'x' becomes the width alone, and
        // frameSize then gives no size.
        const QString size = before(selected.videoSize, u'-');
        const qsizetype x = size.indexOf(u'x');
        preset->videoWidth = (x < 0 ? size : size.left(x)).trimmed();
        preset->videoHeight = (x < 0 ? QString() : size.mid(x + 1)).trimmed();
    }
    preset->videoBitrate = selected.videoBitrate.contains(QStringLiteral("Keep"))
                               ? selected.videoBitrate
                               : bitsFromKilo(selected.videoBitrate);
    preset->frameRate = selected.frameRate.trimmed();
    preset->aspectRatio = selected.aspectRatio;
    preset->audioBitrate = bitsFromKilo(selected.audioBitrate);
    preset->sampleRate = selected.sampleRate;
    // "2 (Stereo)" becomes "2 " with its space, which entryFor takes as a whole value and
    // isOneValue trims.
    const qsizetype paren = selected.channels.indexOf(u'(');
    preset->channels = paren < 0 ? selected.channels : selected.channels.left(paren);
    preset->adjustVolume = selected.volume;
    preset->disableAudio = selected.disableAudio == QStringLiteral("True");
    preset->name = shown.name;
    preset->videoCodec = shown.videoCodec;
    preset->audioCodec = shown.audioCodec;
    preset->extension = shown.extension;
    return preset;
}

} // namespace PresetEditorRules
