#include "platform/gui/FileDialogs.h"

#include "mainwindow/ChosenFiles.h"
#include "platform/DesktopSeam.h"

OrderedMap<qint32, QString> FileDialogs::openFile(const QString& dialogTitle, const QString& Filter,
                                                  const QString& initDir, qint32 filterIndex) {
    const QStringList paths = desktop().chooseOpenFiles(
        dialogTitle, Filter, initDir.isEmpty() ? m_lastFolder : initDir, filterIndex);
    if (paths.isEmpty())
        return {};
    // Every file of one choice lies in the folder the dialog showed.
    m_lastFolder = ChosenFiles::parentFolder(paths.constFirst());
    return ChosenFiles::sortedPathMap(paths);
}

QString FileDialogs::selectFolder(const QString& Prompt) {
    return desktop().chooseFolder(Prompt, m_lastFolder);
}
