#pragma once

#include "engine/BatchResult.h"

#include <QString>

// How a batch ended, in a few words for a desktop notification.
struct BatchNotice {
    QString summary; // "Conversion finished", "... finished with errors" or "... aborted"
    QString body;    // "2 files converted, 1 file failed."
};

BatchNotice batchNotice(const BatchResult& result);
