#pragma once

#include "platform/OwnFileRecord.h"

#include <QString>
#include <QTemporaryFile>

#include <memory>

// The transcript of one encoder run: a new, empty file in folder, named kind-PID-XXXXXX.txt with
// this process's id, so that several running copies of the program never share one. The file is
// removed when the object goes; meanwhile it is recorded as the program's own, so one that a
// killed run left behind is found by removeOwnLeftovers.
class TranscriptFile {
  public:
    TranscriptFile(const QString& folder, const QString& kind);
    TranscriptFile(const TranscriptFile&) = delete;
    TranscriptFile& operator=(const TranscriptFile&) = delete;

    // Whether the file was made; when not, errorString tells why and path is empty.
    bool created() const { return m_created; }
    QString path() const { return m_created ? m_file.fileName() : QString(); }
    QString errorString() const { return m_file.errorString(); }

  private:
    std::unique_ptr<OwnFileRecord> m_record; // goes after the file
    QTemporaryFile m_file;
    bool m_created = false;
};
