#pragma once

#include "engine/Conversion.h"
#include "engine/WhenDone.h"
#include "platform/ProcessPriority.h"
#include "presets/Preset.h"
#include "probe/VideoInfo.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

class Settings;

// Everything a batch runs with, taken once when it is asked for: the engine never reads a window
// or the settings while it runs, and never changes the preset the windows share.
struct BatchRequest {
    // A copy of the chosen preset; none when no preset was chosen (each file then fails).
    std::optional<Preset> preset;
    // The name the preset was chosen by, for the message when there is none of that name.
    QString presetName;
    // The destination's name: one that holds "Audio" writes sound alone.
    QString destination;
    // As the user gave it; blanks around it are not part of it.
    QString outputFolder;
    bool overwrite = false;
    PriorityLevel priority = PriorityLevel::Normal;
    WhenDone whenDone = WhenDone::Nothing;
    int filesAtOnce = 1; // 0: as suits the cores and the preset
    // Every fifth batch the front end counts clears the output folder's log (only the program's
    // own, never one of the inputs).
    bool clearLog = false;
    // Files the front end was given but could not load; the summary counts them.
    qsizetype rejectedBefore = 0;

    QString encoderPath;
    QString tempFolder;    // transcripts
    QString workingFolder; // the encoder runs there
    QString productName;   // names the batch to the keep-awake lock
    // An encoder that reports no step forward for this long is ended.
    std::chrono::seconds noProgress{300};
    std::chrono::milliseconds probeTimeLimit{30000};
    ProbeService* probes = nullptr; // checks the written files

    QList<VideoInfoPtr> files;
    // One file converted to exactly this name (a line of a plan): never moved on to another
    // name, failed when the name is taken (see ExactOutputName). Not a batch of its own: no run
    // is counted and the log is not cleared.
    QString exactOutput;

    // The start-up values (encoder, folders and probe service of probe, the product's name)
    // and those of settings now (time limits, overwrite, priority and when-done); the caller
    // adds the preset, destination, folder and files.
    static BatchRequest fromSettings(const Settings& settings, const ProbeSettings& probe,
                                     const QString& productName);
    // filesAtOnce made concrete for cores processor cores: never below one.
    int jobsFor(int cores) const;
};
