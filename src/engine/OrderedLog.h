#pragma once

#include "engine/BatchInputs.h"
#include "engine/ConversionLog.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <set>
#include <utility>

// The conversion log of a batch whose files run several at once: each file's records stay
// together, in list order. Only the earliest file shown writes; the others hold their records
// until its turn comes, and those of a file that ended early wait for the files before it.
class OrderedLog {
  public:
    void start(const QString& outputFolderText, const BatchInputs& inputs);

    // The file's line is shown: its records count from now on.
    void fileShown(qsizetype file);
    bool owns(qsizetype file) const;
    // A record of the program's own; fails when the file writes and cannot.
    Outcome record(qsizetype file, const QString& text);
    // Whole lines of the encoder's output; a record that cannot be written drops only itself.
    void output(qsizetype file, const QByteArray& lines);
    // The file's whole output is written out when it writes the log.
    void flushFor(qsizetype file);
    // The file has ended: the next one writes, after the records of those that ended before it.
    void fileEnded(qsizetype file);
    // The file goes without ending (started ahead, then aborted): its records go with it.
    void fileDropped(qsizetype file) { m_holding.erase(file); }
    // Nothing runs any more: every record of an ended file is written and the log flushed.
    void finish();

  private:
    // (piece of the encoder's output?, bytes)
    using Records = QList<std::pair<bool, QByteArray>>;

    void handOn();
    void write(const Records& records);

    ConversionLog::LogFile m_log;
    QString m_folder;
    std::set<qsizetype> m_shown;
    std::map<qsizetype, Records> m_holding; // of files still running
    std::map<qsizetype, Records> m_ended;   // of files that ended while an earlier one wrote
};
