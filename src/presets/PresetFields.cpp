/*
 * Ties each element name to a Preset member through a member pointer, so that code can walk the
 * table or look up a name instead of spelling out every value. The library reader fills records
 * through these pointers and the value check reads through them, so a new row affects both.
 */
#include "presets/PresetFields.h"

namespace PresetFields {

namespace {

// Exactly one of the two member pointers is set in a row; users test text and otherwise follow
// flag.
constexpr Field text(const char* element, Kind kind, QString Preset::*member,
                     bool mayKeep = false) {
    return Field{element, kind, member, nullptr, mayKeep, true, false};
}

constexpr Field flag(const char* element, bool Preset::*member, bool inFiles) {
    return Field{element, Kind::Flag, nullptr, member, false, inFiles, false};
}

// readProfileSet refuses a file that lacks any of these at its top level; a Profile may still
// override them with its own element.
constexpr Field fileDefault(const char* element, QString Preset::*member) {
    return Field{element, Kind::Identifier, member, nullptr, false, true, true};
}

// The element names are those of the shipped files, misspellings included.
const Field kFields[] = {
    text("Name", Kind::Free, &Preset::name),
    text("FrameWidth", Kind::WholeNumber, &Preset::videoWidth),
    text("FrameHeight", Kind::WholeNumber, &Preset::videoHeight),
    flag("KeepSize", &Preset::keepSize, false),
    text("FrameRate", Kind::Rate, &Preset::frameRate),
    text("VideoBitrate", Kind::BitRate, &Preset::videoBitrate, true),
    text("AspRatio", Kind::AspectRatio, &Preset::aspectRatio, true),
    text("AudioFormat", Kind::BitRate, &Preset::audioBitrate),
    text("AudioChannels", Kind::WholeNumber, &Preset::channels),
    text("AudioFrequency", Kind::WholeNumber, &Preset::sampleRate),
    text("AdjustVolume", Kind::Free, &Preset::adjustVolume),
    flag("DisbaleAudio", &Preset::disableAudio, true),
    flag("AudioOnly", &Preset::isAudioOnly, false),
    fileDefault("vcodec", &Preset::videoCodec),
    fileDefault("acodec", &Preset::audioCodec),
    fileDefault("ext", &Preset::extension),
};

} // namespace

std::span<const Field> all() {
    return kFields;
}

// The match is exact, including case: "DisbaleAudio" is found, while "DisableAudio" gives null and
// the library reader skips it.
const Field* named(QStringView element) {
    for (const Field& field : kFields)
        if (element == QLatin1String(field.element))
            return &field;
    return nullptr;
}

QString flagText(bool flag) {
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace PresetFields
