#pragma once

#include "app/OrderedMap.h"
#include "conversion/clsVideoInfo.h"
#include "presets/clsPreset.h"

#include <QList>
#include <QString>

// The program's global state: one instance per process, set during start-up and changed only
// by the modules that own each value.
struct AppState {
    // Product information (modConfig::loadProductInfo).
    QString ProductName = QStringLiteral("Quorvane");
    QString ProductVersion = QStringLiteral("1.3.1");
    QString HomeUrl = QStringLiteral("https://www.quorvane.org/");
    QString ProductUrl = QStringLiteral("https://www.quorvane.org/converter/");
    QString HelpUrl = QStringLiteral("help.html");
    QString ProductInfoPath;
    OrderedMap<QString, QString> DestinationFiles;

    // Start-up.
    QString VideoFileFilter;
    QString DataFolder; // no trailing '/'
    QString ConfigFilePath;
    QString TempFolder; // ends with '/'
    QString AppFolder;  // ends with '/'

    // Settings (config.ini).
    bool SettingsFileExisted = false;
    qint16 DestIndex = 0;
    QString OutputFolder;
    qint32 RunCount = 0;
    qint16 OverwriteExisting = 0;
    qint16 PriorityIndex = 0;
    qint16 WhenDoneIndex = 0;

    // Main window.
    bool AdvancedShown = false;
    QList<VideoInfoPtr> VideoList;

    // Encoder runner flags, set by the progress window while a run is in progress.
    bool AbortRequested = false;
    qint32 PendingPriorityClass = -1;

    // Batch.
    bool BatchAborted = false;
    qint32 TotalSeconds = 0;
    qint32 DoneSeconds = 0;
    VideoInfoPtr CurrentVideo;
    PresetPtr CurrentPreset;
    // Destination name -> preset table, filled once per destination per run.
    PresetCache presetCache;
};

AppState& appState();
// Back to the start-of-process values (for tests and a second start-up in one process).
void resetAppState();
