#pragma once

#include "base/OrderedMap.h"

#include <QString>

// The program's global state: one instance per process, set during start-up and changed only
// by the modules that own each value. A batch keeps its own values (BatchRun).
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
    QString TempFolder;  // ends with '/'
    QString AppFolder;   // the folder of the data: ends with '/'
    QString EncoderPath; // `encode`, beside the data in the build, in libexec/ when installed

    // Settings (config.ini).
    bool SettingsFileExisted = false;
    // Something that is not a regular file stands at ConfigFilePath: it is neither read nor
    // replaced, and the settings live for this run only.
    bool SettingsFileRefused = false;
    qint16 DestIndex = 0;
    QString OutputFolder;
    qint32 RunCount = 0;
    bool OverwriteExisting = false;
    qint16 PriorityIndex = 0;
    qint16 WhenDoneIndex = 0;
    // Seconds an encoder may go without reporting progress before its file fails.
    qint32 NoProgressSeconds = 300;
    // The text of each of the settings ("Section/Key") as this process last read or wrote
    // it. A save writes only the settings whose text has changed since, so another running copy's
    // changes to the others stay.
    OrderedMap<QString, QString> SettingsOnDisk;

    // Main window.
    bool AdvancedShown = false;
};

AppState& appState();
// Back to the start-of-process values (for tests and a second start-up in one process).
void resetAppState();
