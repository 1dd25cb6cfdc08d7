#pragma once

#include "conversion/BatchInputs.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <memory>

namespace modLog {

// outputFolderText (the output folder box's text, unchanged) + "/log.txt".
QString logPath(const QString& outputFolderText);

// The record's time stamp: the user's short date and long time; at exactly midnight the date
// alone.
QString timeStamp(const QDateTime& when);

// Opens the log for appending, creating it when missing. Only the log's own regular file is
// opened: never through a symbolic link, never a folder, a pipe or a device, never a file that
// is one of inputs. Throws NumberedError otherwise.
std::unique_ptr<QFile> openLog(const QString& outputFolderText, const BatchInputs& inputs);

// Appends "(" + time stamp + ") " + text + CRLF to the log, opening and closing it for this
// record. Text goes in as UTF-8, bytes unchanged. Throws NumberedError when it cannot write.
void writeLog(const QString& outputFolderText, const QString& text,
              const BatchInputs& inputs = BatchInputs());
void writeLog(const QString& outputFolderText, const QByteArray& bytes,
              const BatchInputs& inputs = BatchInputs());

// Deletes the log, read-only or not; nothing when there is none or when what carries its name
// is not the log's own regular file (a link, a folder, one of inputs). Throws NumberedError
// when it cannot be deleted.
void clearLog(const QString& outputFolderText, const BatchInputs& inputs = BatchInputs());

} // namespace modLog
