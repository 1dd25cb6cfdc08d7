#pragma once

#include "base/Result.h"
#include "cli/WatchFolder.h"

#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QSet>
#include <QString>

#include <memory>

// What a watch folder has handled, kept across its runs so that each file is converted once:
// an append-only file of lines, one per file version converted or failed and one per output
// written, each flushed to the disk before the next step. A line cut short by a crash is
// ignored. One record per watched folder and output folder, in
// $XDG_STATE_HOME/Quorvane/watch/ (else ~/.local/state/...), readable by its user alone; a
// lock keeps a second watcher of the same pair away.
class WatchRecord {
  public:
    enum class Kind { Converted, Failed };

    // Opens (and reads) the record of watched into output. Fails when it cannot be written or
    // another watcher holds it.
    static Result<std::unique_ptr<WatchRecord>> open(const QString& watched, const QString& output);

    // Whether this version of path was converted or failed already.
    bool handled(const QString& path, const WatchedVersion& version) const;
    // Whether path is a file this watcher wrote.
    bool isOutput(const QString& path) const { return m_outputs.contains(path); }

    Outcome add(Kind kind, const QString& path, const WatchedVersion& version);
    Outcome addOutput(const QString& path);

    // Where the records live.
    static QString folder();
    QString filePath() const { return m_file.fileName(); }

  private:
    WatchRecord() = default;
    Outcome append(const QByteArray& line);
    void read(const QByteArray& line);

    QFile m_file;
    std::unique_ptr<QLockFile> m_lock;
    QHash<QString, WatchedVersion> m_handled;
    QSet<QString> m_outputs;
};
