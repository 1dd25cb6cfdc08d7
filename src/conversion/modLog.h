#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

namespace modLog {

// outputFolderText (the output folder box's text, unchanged) + "/log.txt".
QString logPath(const QString& outputFolderText);

// The record's time stamp: the user's short date and long time; at exactly midnight the date
// alone.
QString timeStamp(const QDateTime& when);

// The log as a batch writes it: opened at the first record and kept open, so a chatty encoder
// does not pay for an open and a close per piece of output; opened anew when the folder text
// changes. Each record reaches the file at once, in one write. Closed when destroyed.
class LogFile {
  public:
    // Appends "(" + time stamp + ") " + bytes + CRLF. Text goes in as UTF-8, bytes unchanged.
    // Throws NumberedError when it cannot write (the next record tries to open it again).
    void write(const QString& outputFolderText, const QByteArray& bytes);
    void write(const QString& outputFolderText, const QString& text);
    void close() { m_file.close(); }

  private:
    const QByteArray& stampNow();

    QFile m_file;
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
