#pragma once

#include "presets/Preset.h"

#include <QString>
#include <optional>

// Whether a preset's values reach the encoder each as exactly one value of its kind. A value that
// holds a blank could add options or another input to the encoder's command; one that begins
// with '-' would be read as an option itself; an extension with a '/' would write into another
// folder; a sample rate of "-an" would silence the output.
namespace PresetValues {

// A value that is not one value of its kind, named by the library element that gives it.
struct LooseValue {
    QString element;
    QString value;
    // What the value should have been ("a whole number", ...); empty when it is not even one
    // value.
    QString expected;
};

// Text without blanks, line breaks or other control characters inside it and without a
// leading '-'. Blanks around it do not count (the editor's channel text ends with one);
// empty text is one (absent) value.
bool isOneValue(const QString& text);

// The first value of preset that the encoder would get as anything but one value of its kind:
// frame sizes, channels and sample rates are whole numbers, the frame rate a number or a
// fraction, bit rates numbers (a k or M after them), the aspect ratio a number or two joined by
// ':', codecs and the extension names of letters, digits, '_', '-' and '.'. Empty values are
// absent and pass. Values that only say "keep the source" (they contain "Keep") and the volume,
// which is looked up in a table, never reach the encoder as they are and are not checked.
std::optional<LooseValue> firstLooseValue(const Preset& preset);

} // namespace PresetValues
