#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>

namespace modLog {

// outputFolderText (the output folder box's text, unchanged) + "/log.txt".
QString logPath(const QString& outputFolderText);

// The record's time stamp: the user's short date and long time; at exactly midnight the date
// alone.
QString timeStamp(const QDateTime& when);

// The log as a batch writes it: opened at the first record and kept open, so a chatty encoder
// does not pay for an open and a close per piece of output; opened anew when the folder text
// changes. Closed (everything written) when destroyed.
class LogFile {
  public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends "(" + time stamp + ") " + bytes + CRLF and writes it out at once. Text goes in
    // as UTF-8, bytes unchanged. Throws NumberedError when it cannot write (the next record
    // tries to open the log again).
    void write(const QString& outputFolderText, const QByteArray& bytes);
    void write(const QString& outputFolderText, const QString& text);
    // The same record for a piece of the encoder's output: records that come back to back are
    // written out together, at the next pass of the event loop or once 64 KB have gathered.
    // Throws only when the log cannot be opened; a failed later write loses those records.
    void writeSoon(const QString& outputFolderText, const QByteArray& bytes);
    // Writes out what has gathered. Throws NumberedError when it cannot.
    void flush();

  private:
    void append(const QString& outputFolderText, const QByteArray& bytes);
    const QByteArray& stampNow();

    QFile m_file;
    QString m_folderText; // of the open file
    QByteArray m_pending;
    bool m_flushQueued = false;
    QObject m_queue; // ends a queued flush with this object
    qint64 m_stampSecond = -1;
    QByteArray m_stamp;
};

// One record, the log opened and closed for it. Throws NumberedError when it cannot write.
void writeLog(const QString& outputFolderText, const QString& text);
void writeLog(const QString& outputFolderText, const QByteArray& bytes);

// Deletes the log, read-only or not; nothing when there is none. Throws NumberedError when
// it exists and cannot be deleted.
void clearLog(const QString& outputFolderText);

} // namespace modLog
