/*
 * Passes dialog requests to the desktop and remembers the folder of the last files chosen, which
 * serves as the starting folder when a later call names none.
 */
#include "dialogs/gui/clsCommonDialog.h"

#include "dialogs/ChosenFiles.h"
#include "platform/DesktopSeam.h"

OrderedMap<qint32, QString> clsCommonDialog::openFile(const QString& dialogTitle,
                                                      const QString& Filter, const QString& initDir,
                                                      qint32 filterIndex) {
    const QStringList paths = desktop().chooseOpenFiles(
        dialogTitle, Filter, initDir.isEmpty() ? m_lastFolder : initDir, filterIndex);
    // Returning here on an empty choice keeps the remembered folder as it was.
    if (paths.isEmpty())
        return {};
    // Every file of one choice lies in the folder the dialog showed.
    m_lastFolder = chosenFiles::parentFolder(paths.constFirst());
    return chosenFiles::sortedPathMap(paths);
}

QString clsCommonDialog::selectFolder(const QString& Prompt) {
    return desktop().chooseFolder(Prompt, m_lastFolder);
}
