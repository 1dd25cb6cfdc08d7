#pragma once

#include "base/FileIdentity.h"
#include "platform/FileRename.h"

#include <QString>

#include <memory>

class OwnFileRecord;

// The file a conversion writes before it has been checked: a hidden name of its own beside the
// output name, with the output's extension (the encoder picks the container by it), created
// empty so that nothing else can be there. Unless it is moved into place, the file is removed
// when the object goes. It is recorded as the program's own while the object lives, so a file
// that a killed run left behind is found and removed by removeOwnLeftovers.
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

    // The staged file's name for outputName, made by process pid with token.
    static QString nameFor(const QString& outputName, qint64 pid, const QString& token);

  private:
    // Whether its name still leads to the very file it made.
    bool stillOurs() const;

    QString m_path;
    std::optional<FileIdentity> m_identity;
    QString m_error;
    std::unique_ptr<OwnFileRecord> m_record;
};
