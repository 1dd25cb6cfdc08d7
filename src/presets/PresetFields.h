#pragma once

#include "presets/Preset.h"

#include <QString>
#include <QStringView>
#include <span>

// The values of a preset under the element names that preset files and plan lines give them:
// the one table their readers, writers and the value check share.
namespace PresetFields {

// What a value must be to reach the encoder. Free values are not checked: the preset's name and
// the volume, which is looked up in a table.
enum class Kind { Free, WholeNumber, Rate, BitRate, AspectRatio, Identifier, Flag };

struct Field {
    const char* element;
    Kind kind;
    QString Preset::*text = nullptr; // a text value ...
    bool Preset::*flag = nullptr;    // ... or a flag
    bool mayKeep = false;            // "Keep ..." asks for no option at all
    bool inFiles = true;             // preset files hold it; plan lines hold every field
    bool fileDefault = false; // the codecs and extension: a file gives them once for all presets
};

// Every field, in the order a preset file lists them in a profile.
std::span<const Field> all();
// The field of an element name, or null.
const Field* named(QStringView element);
// A flag as files and plans write it: "True" or "False".
QString flagText(bool flag);

} // namespace PresetFields
