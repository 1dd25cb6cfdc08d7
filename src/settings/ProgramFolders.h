#pragma once

#include <QString>

// Where the program's parts lie, found from the folder of its running executable. In the build
// the data and `encode` sit beside the executables; installed, the executables are in bin/, the
// data in share/quorvane/ and `encode` in libexec/quorvane/.
struct ProgramFolders {
    QString programFolder; // the folder of the data (product information, presets); ends with '/'
    QString encoderPath;
    // The user's own folder of the program: config.ini, saved presets, temp/. No trailing '/'.
    QString userFolder;
    QString tempFolder; // transcripts and staged files; ends with '/'
};

// The executable's own folder when it holds the product information file (the build's program
// folder, or an unpacked copy), else the installed places relative to it.
ProgramFolders findProgramFolders(const QString& executableFolder);

// The first file of folder whose name contains ".cbin" after its first character; empty: none.
QString findProductInfoFile(const QString& folder);

// The installed data folder and encoder, relative to the folder of the installed executables.
QString installedDataFolder();
QString installedEncoder();
