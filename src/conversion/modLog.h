#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace modLog {

// outputFolderText (the output folder box's text, unchanged) + "/log.txt".
QString logPath(const QString& outputFolderText);

// The record's time stamp: the user's short date and long time; at exactly midnight the date
// alone.
QString timeStamp(const QDateTime& when);

// Appends "(" + time stamp + ") " + text + CRLF to the log, opening and closing it for this
// record. Text goes in as UTF-8, bytes unchanged. Throws NumberedError when it cannot write.
void writeLog(const QString& outputFolderText, const QString& text);
void writeLog(const QString& outputFolderText, const QByteArray& bytes);

// Deletes the log, read-only or not; nothing when there is none. Throws NumberedError when
// it exists and cannot be deleted.
void clearLog(const QString& outputFolderText);

} // namespace modLog
