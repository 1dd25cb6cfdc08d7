#pragma once

#include "presets/Preset.h"

#include <QString>
#include <optional>

// Whether a preset's values reach the encoder each as exactly one value. A value that holds a
// blank could add options or another input to the encoder's command; one that begins with '-'
// would be read as an option itself; an extension with a '/' would write into another folder.
namespace PresetValues {

// A value that is not one value, named by the library element that gives it.
struct LooseValue {
    QString element;
    QString value;
};

// Text without blanks, line breaks or other control characters inside it and without a
// leading '-'. Blanks around it do not count (the editor's channel text ends with one);
// empty text is one (absent) value.
bool isOneValue(const QString& text);

// The first value of preset that the encoder would get as anything but one value. Values that
// only say "keep the source" (they contain "Keep") and the volume, which is looked up in a
// table, never reach the encoder as they are and are not checked.
std::optional<LooseValue> firstLooseValue(const Preset& preset);

} // namespace PresetValues
