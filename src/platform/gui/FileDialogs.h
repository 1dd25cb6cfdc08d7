#pragma once

#include "platform/FileDialogFilters.h"

#include <QString>
#include <QStringList>

// The open and folder dialogs behind plain calls. One shared object lives for the whole run
// and remembers the folder of the last chosen file.
class FileDialogs {
  public:
    // Files to open: full paths, sorted by the user's locale without regard to case; empty
    // when cancelled. initDir empty: start in lastFolder.
    // The dialog always allows several existing files; filterIndex counts from 1.
    QStringList openFiles(const QString& dialogTitle, const QList<FileDialogFilter>& filters,
                          const QString& initDir, int filterIndex);
    // A folder, opening on lastFolder; empty when cancelled. Never changes lastFolder.
    QString selectFolder(const QString& prompt);

    QString lastFolder() const { return m_lastFolder; }

  private:
    QString m_lastFolder;
};
