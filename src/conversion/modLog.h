#pragma once

#include <QByteArray>
#include <QString>

namespace modLog {

// Appends "(date time) " + text + CRLF to outputFolderText + "/log.txt".
void writeLog(const QString& outputFolderText, const QString& text);
void writeLog(const QString& outputFolderText, const QByteArray& bytes);
// Deletes outputFolderText + "/log.txt".
void clearLog(const QString& outputFolderText);

} // namespace modLog
