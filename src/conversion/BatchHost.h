#pragma once

#include "base/AppState.h"
#include "conversion/VideoInfo.h"
#include "presets/Preset.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the batch driver reads from and does to the main window.
class BatchHost {
  public:
    virtual ~BatchHost() = default;

    // Text of the output folder box (txtOutput), unchanged.
    virtual QString outputFolderText() const = 0;
    // Text of the destination list (cmbDestination).
    virtual QString destinationText() const = 0;
    // Text of the preset list (cmbPresets).
    virtual QString presetText() const = 0;
    // The entry of destPresets under name; null when there is none.
    virtual PresetPtr presetNamed(const QString& name) const = 0;
    // Whether an existing output file is overwritten rather than renamed with "(new)".
    virtual bool overwriteExisting() const { return appState().overwriteExisting; }
    // Files the front end was given but could not load; the batch's summary counts them.
    virtual qsizetype rejectedCount() const { return 0; }
    // A file of the batch's arriving ones that could not be loaded; returns the line to show.
    virtual QString rejectFile(const VideoInfo& /*video*/) { return {}; }
    // Every file of the whole batch when this batch converts only part of it while other
    // processes convert the rest; none for a batch of its own. No output or log record lands on
    // any of them. A part neither counts itself nor tidies the output folder: the process that
    // split the batch did that once for all (Conversion::startBatch).
    virtual std::optional<QStringList> wholeBatchFiles() const { return std::nullopt; }
    // Where in wholeBatchFiles() the file this part converts stands: a file given twice takes
    // the names its place gives it.
    virtual qsizetype batchPartPosition() const { return 0; }

    virtual void hideMainWindow() = 0;
    // Hides the advanced settings window when it is shown beside the main window; returns
    // whether it was hidden.
    virtual bool hideAdvancedWindow() = 0;
};
