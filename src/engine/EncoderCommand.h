#pragma once

#include "presets/AudioOnly.h"

#include <QString>
#include <QStringList>

// The encoder's options for one conversion, as the text written to the log and as the
// argument vector the runner starts the encoder with. In the vector each path is one whole
// argument, whatever blanks, quotes or leading dashes it holds, and each option's value is one
// argument (without the blanks around it); option names are arguments of their own.
struct EncoderCommand {
    QString text;
    QStringList arguments;
};

// Builds the options for converting inputPath to outputPath with preset. A destination whose
// name contains "Audio" writes sound alone; the preset itself is left as it is.
EncoderCommand buildEncoderCommand(const QString& inputPath, const QString& outputPath,
                                   const Preset& preset, const QString& destinationText);

// The value after " -vol " for an AdjustVolume text, or -1 when no volume option is written.
int volumeValueFor(const QString& adjustVolume);
