#pragma once

#include "base/OrderedMap.h"

#include <QString>

// The open and folder dialogs behind plain calls. One shared object lives for the whole run
// and remembers the folder of the last chosen file.
class FileDialogs {
  public:
    // Files to open: keys 0, 1, 2, ... to full paths, sorted by the user's locale without
    // regard to case; empty when cancelled. initDir empty: start in lastFolder.
    // The dialog always allows several existing files; filterIndex counts from 1.
    OrderedMap<qint32, QString> openFile(const QString& dialogTitle, const QString& Filter,
                                         const QString& initDir, qint32 filterIndex);
    // A folder, opening on lastFolder; empty when cancelled. Never changes lastFolder.
    QString selectFolder(const QString& Prompt);

    QString lastFolder() const { return m_lastFolder; }

  private:
    QString m_lastFolder;
};
