#pragma once

#include "base/OrderedMap.h"

#include <QString>

class QWidget;

// The open, save, folder and colour dialogs behind plain calls. One shared object lives for the
// whole run and remembers the folder of the last chosen file.
class clsCommonDialog {
  public:
    // Files to open: keys 0, 1, 2, ... to full paths, sorted by the user's locale without
    // regard to case; empty when cancelled. initDir empty: start in lastFolder.
    // hWnd, initFilename and flags are accepted for the callers' sake; the desktop's dialog
    // always allows several existing files.
    OrderedMap<qint32, QString> openFile(QWidget* hWnd, const QString& dialogTitle,
                                         const QString& Filter, const QString& initDir,
                                         const QString& initFilename, qint32 flags,
                                         qint32 filterIndex);
    // A folder, opening on lastFolder; empty when cancelled. Never changes lastFolder.
    QString selectFolder(QWidget* hWnd, const QString& Prompt);
    // A file name to save under; empty when cancelled.
    QString saveFile(QWidget* hWnd, const QString& dialogTitle, const QString& Filter,
                     const QString& initDir, const QString& initFilename, qint32 flags,
                     qint32 filterIndex);
    // A colour 0x00BBGGRR, or -1 when cancelled.
    qint32 getColor(QWidget* hWnd, qint32 flags, qint32 defaultCol);

    QString lastFolder() const { return m_lastFolder; }
    void setLastFolder(const QString& folder) { m_lastFolder = folder; }

    // A NUL-separated dialog text (one path, or a folder followed by names) as the sorted map.
    static OrderedMap<qint32, QString> parseFileList(const QString& text);

  private:
    QString m_lastFolder;
};
