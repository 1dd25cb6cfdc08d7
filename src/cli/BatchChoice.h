#pragma once

#include "presets/Preset.h"

#include <QString>
#include <QStringList>

#include <optional>

struct AppContext;

// The destination, preset and output folder a command line names, checked as a batch checks
// them.
struct BatchChoice {
    QString destination;
    Preset preset;
    QString outputFolder; // absolute; not made here
};

// The choice for files, or nothing after telling on standard error why not (unknown destination
// or preset, no files, no usable folder name).
std::optional<BatchChoice> chooseBatch(AppContext& app, const QString& destination,
                                       const QString& preset, const QString& output,
                                       const QStringList& files);
