#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// GNU Parallel's --joblog, read as it grows: for each job (by its sequence number, from 1) how
// its last run ended.
class JobLog {
  public:
    struct Entry {
        QString login; // the sshlogin it ran on
        int exitStatus = 0;
        int signal = 0;
    };

    explicit JobLog(QString path) : m_path(std::move(path)) {}

    // Reads the lines added since the last call; returns the sequence numbers that ended, in
    // the order the log has them.
    QList<qsizetype> readNew();
    const QMap<qsizetype, Entry>& entries() const { return m_entries; }

    // Makes GNU Parallel's next --resume or --resume-failed run the jobs of redo again and
    // skip those of done (ended well, as their files show): their lines are taken out, and
    // done's written anew with status 0 on this computer. Call it between runs of GNU Parallel
    // only, once readNew has read everything. A failure telling why when the log cannot be
    // written.
    Outcome rewrite(const QSet<qsizetype>& redo, const QList<qsizetype>& done);
    const QString& path() const { return m_path; }

  private:
    QString m_path;
    qint64 m_offset = 0;
    QByteArray m_partial;
    QMap<qsizetype, Entry> m_entries;
};
