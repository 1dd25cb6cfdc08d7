#pragma once

#include "base/Result.h"
#include "engine/BatchInputs.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>

#include <memory>

namespace ConversionLog {

// outputFolderText (the output folder box's text, unchanged) + "/log.txt".
QString logPath(const QString& outputFolderText);

// The record's time stamp: the user's short date and long time; at exactly midnight the date
// alone.
QString timeStamp(const QDateTime& when);

// Opens the log for appending, creating it when missing, and holds it (a shared lock on the
// file, which every copy's clean-up respects) until it is closed. Only the program's own log is
// opened: a regular file holding its records (or empty), never through a symbolic link, never a
// folder, a pipe or a device, never one of inputs; for anything else it returns null and says
// why in notOwn. Fails when the log cannot be opened.
using OpenedLog = Result<std::unique_ptr<QFile>>;
OpenedLog openLog(const QString& outputFolderText, const BatchInputs& inputs,
                  QString* notOwn = nullptr);

// Why what carries the log's name in the folder is not the program's own log; empty when it is
// or when there is none.
QString notOwnLog(const QString& outputFolderText, const BatchInputs& inputs);

// The log as a batch writes it: opened at the first record and kept open, so a chatty encoder
// does not pay for an open and a close per piece of output; opened anew when the folder text
// changes. Closed (everything written) when destroyed. When the folder's log.txt is not the
// program's own, records for that folder are dropped: it is left as it is.
class LogFile {
  public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // The batch's inputs, which the log never writes to.
    void setInputs(const BatchInputs& inputs) { m_inputs = inputs; }

    // Appends "(" + time stamp + ") " + bytes + CRLF and writes it out at once. Text goes in
    // as UTF-8, bytes unchanged. Fails when it cannot write (the next record tries to open the
    // log again).
    Outcome write(const QString& outputFolderText, const QByteArray& bytes);
    Outcome write(const QString& outputFolderText, const QString& text);
    // The same record for a piece of the encoder's output: records that come back to back are
    // written out together, at the next pass of the event loop or once 64 KB have gathered.
    // Fails only when the log cannot be opened; a failed later write loses those records.
    Outcome writeSoon(const QString& outputFolderText, const QByteArray& bytes);
    // Writes out what has gathered.
    Outcome flush();

  private:
    Outcome append(const QString& outputFolderText, const QByteArray& bytes);
    const QByteArray& stampNow();

    BatchInputs m_inputs;
    std::unique_ptr<QFile> m_file;
    QString m_folderText;  // of the open file
    bool m_notOwn = false; // the log.txt in m_folderText is not ours
    QByteArray m_pending;
    bool m_flushQueued = false;
    QObject m_queue; // ends a queued flush with this object
    qint64 m_stampSecond = -1;
    QByteArray m_stamp;
};

// One record, the log opened and closed for it.
Outcome writeLog(const QString& outputFolderText, const QString& text,
                 const BatchInputs& inputs = BatchInputs());
Outcome writeLog(const QString& outputFolderText, const QByteArray& bytes,
                 const BatchInputs& inputs = BatchInputs());

// Deletes the log, read-only or not; nothing when there is none, when what carries its name is
// not the program's own log (see openLog) or while another copy writes it. Fails when it cannot
// be deleted.
Outcome clearLog(const QString& outputFolderText, const BatchInputs& inputs = BatchInputs());

} // namespace ConversionLog
