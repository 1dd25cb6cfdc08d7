/*
 * Passes file and folder choices to the desktop seam and keeps the folder of the last opened files
 * as the next starting point.
 */
#include "platform/gui/FileDialogs.h"

#include "mainwindow/ChosenFiles.h"
#include "platform/DesktopSeam.h"

QStringList FileDialogs::openFiles(const QString& dialogTitle,
                                   const QList<FileDialogFilter>& filters, const QString& initDir,
                                   int filterIndex) {
    const QStringList paths = desktop().chooseOpenFiles(
        dialogTitle, filters, initDir.isEmpty() ? m_lastFolder : initDir, filterIndex);
    // A cancelled dialog returns here, before m_lastFolder changes, so the remembered folder
    // survives.
    if (paths.isEmpty())
        return {};
    // Every file of one choice lies in the folder the dialog showed.
    m_lastFolder = ChosenFiles::parentFolder(paths.constFirst());
    return ChosenFiles::sortedPaths(paths);
}

QString FileDialogs::selectFolder(const QString& prompt) {
    return desktop().chooseFolder(prompt, m_lastFolder);
}
