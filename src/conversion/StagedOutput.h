#pragma once

#include "platform/FileRename.h"

#include <QString>

// The file a conversion writes before it has been checked: a hidden name of its own beside the
// output name, with the output's extension (the encoder picks the container by it), created
// empty so that nothing else can be there. Unless it is moved into place, the file is removed
// when the object goes. A file that a killed run left behind never matches an output name and
// is removed by the next batch into that folder (removeStale).
class StagedOutput {
  public:
    // Reserves the file beside outputPath; when none can be made, path() is empty and error()
    // tells why.
    explicit StagedOutput(const QString& outputPath);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    const QString& path() const { return m_path; }
    const QString& error() const { return m_error; }

    // Gives the file the name outputPath (see renameFile); once done, the file is no longer
    // this object's to remove.
    RenameResult moveTo(const QString& outputPath, bool replace, QString* error);

    // Removes, from folder, the staged files of runs whose process has ended.
    static void removeStale(const QString& folder);

    // The staged file's name for outputName, made by process pid with token.
    static QString nameFor(const QString& outputName, qint64 pid, const QString& token);

  private:
    QString m_path;
    QString m_error;
};
