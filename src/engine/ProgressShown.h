#pragma once

#include "engine/ProgressTracker.h"

#include <QMetaType>
#include <QString>

#include <optional>

// A step of a batch as every front end shows it, in the same words.
struct ProgressShown {
    int fileCount = 0;
    // "File 2 of 5 · 1:05 elapsed · about 3 min left"; empty before the first file.
    QString timing;
    int filePercent = 0;
    // Whole media seconds done within 0..the bar's maximum, when the step moved them.
    std::optional<int> barValue;
    // "45.7%" once the batch's total is known.
    std::optional<QString> percent;

    // progress on a bar of barMaximum whole seconds.
    static ProgressShown of(const BatchProgress& progress, int barMaximum);
};

Q_DECLARE_METATYPE(ProgressShown)

// "Initializing ...": the detail line before the first file starts.
QString initializingText();

// A share of the batch in the user's locale: "45.7%".
QString percentText(double fraction);
