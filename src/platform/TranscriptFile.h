#pragma once

#include <QString>
#include <QTemporaryFile>

// The transcript of one encoder run: a new, empty file in folder, named kind-PID-XXXXXX.txt with
// this process's id, so that several running copies of the program never share one. The file is
// removed when the object goes.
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
    QTemporaryFile m_file;
    bool m_created = false;
};

// Removes the transcripts in folder whose process has ended (its id names no running process,
// or names this process, which has made none yet). Other files are left alone.
void clearStaleTranscripts(const QString& folder);
