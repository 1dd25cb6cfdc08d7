#pragma once

#include "base/OrderedMap.h"
#include "platform/FileDialogFilters.h"

#include <QString>

// The program's global state: one instance per process, set during start-up and changed only
// by the modules that own each value. A batch keeps its own values (BatchRun).
struct AppState {
    // Product information (Configuration::loadProductInfo).
    QString productName = QStringLiteral("Quorvane");
    QString productVersion = QStringLiteral("1.3.1");
    QString homeUrl = QStringLiteral("https://www.quorvane.org/");
    QString productUrl = QStringLiteral("https://www.quorvane.org/converter/");
    QString helpUrl = QStringLiteral("help.html");
    QString productInfoPath;
    OrderedMap<QString, QString> destinationFiles;

    // Start-up.
    QList<FileDialogFilter> videoFileFilter;
    QString dataFolder; // no trailing '/'
    QString configFilePath;
    QString tempFolder;  // ends with '/'
    QString appFolder;   // the folder of the data: ends with '/'
    QString encoderPath; // `encode`, beside the data in the build, in libexec/ when installed

    // Settings (config.ini).
    bool settingsFileExisted = false;
    // Something that is not a regular file stands at ConfigFilePath: it is neither read nor
    // replaced, and the settings live for this run only.
    bool settingsFileRefused = false;
    qint16 destIndex = 0;
    QString outputFolder;
    qint32 runCount = 0;
    bool overwriteExisting = false;
    qint16 priorityIndex = 0;
    qint16 whenDoneIndex = 0;
    // Seconds an encoder may go without reporting progress before its file fails.
    qint32 noProgressSeconds = 300;
    // Files a batch of the window converts at once; 0: as suits the cores and the preset.
    qint32 filesAtOnce = 0;
    // The text of each of the settings ("Section/Key") as this process last read or wrote
    // it. A save writes only the settings whose text has changed since, so another running copy's
    // changes to the others stay.
    OrderedMap<QString, QString> settingsOnDisk;

    // Main window.
    bool advancedShown = false;
};

AppState& appState();
// Back to the start-of-process values (for tests and a second start-up in one process).
void resetAppState();
