#include "dialogs/gui/clsCommonDialog.h"

#include "dialogs/ChosenFiles.h"
#include "platform/DesktopSeam.h"

OrderedMap<qint32, QString> clsCommonDialog::openFile(const QString& dialogTitle,
                                                      const QString& Filter, const QString& initDir,
                                                      qint32 filterIndex) {
    const QStringList paths = desktop().chooseOpenFiles(
        dialogTitle, Filter, initDir.isEmpty() ? m_lastFolder : initDir, filterIndex);
    if (paths.isEmpty())
        return {};
    // Every file of one choice lies in the folder the dialog showed.
    m_lastFolder = chosenFiles::parentFolder(paths.constFirst());
    return chosenFiles::sortedPathMap(paths);
}

QString clsCommonDialog::selectFolder(const QString& Prompt) {
    return desktop().chooseFolder(Prompt, m_lastFolder);
}

QString clsCommonDialog::saveFile(const QString& dialogTitle, const QString& Filter,
                                  const QString& initDir, const QString& initFilename,
                                  qint32 filterIndex) {
    const QString path = desktop().chooseSaveFile(
        dialogTitle, Filter, initDir.isEmpty() ? m_lastFolder : initDir, initFilename, filterIndex);
    if (!path.isEmpty())
        m_lastFolder = chosenFiles::parentFolder(path);
    return path;
}

qint32 clsCommonDialog::getColor(qint32 defaultCol) {
    return desktop().chooseColor(defaultCol);
}

OrderedMap<qint32, QString> clsCommonDialog::parseFileList(const QString& text) {
    return chosenFiles::sortedPathMap(chosenFiles::splitNulList(text));
}
