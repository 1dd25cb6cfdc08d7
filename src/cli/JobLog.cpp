#include "cli/JobLog.h"

#include <QFile>

QList<qsizetype> JobLog::readNew() {
    QList<qsizetype> ended;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_offset))
        return ended;
    const QByteArray bytes = file.readAll();
    m_offset += bytes.size();
    m_partial += bytes;
    const qsizetype lastBreak = m_partial.lastIndexOf('\n');
    if (lastBreak < 0)
        return ended;
    const QByteArray whole = m_partial.left(lastBreak);
    m_partial.remove(0, lastBreak + 1);
    // Seq, Host, Starttime, JobRuntime, Send, Receive, Exitval, Signal, Command.
    for (const QByteArray& line : whole.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 8)
            continue;
        bool ok = false;
        const qsizetype seq = fields.at(0).toLongLong(&ok);
        if (!ok) // the heading
            continue;
        Entry entry;
        entry.login = QString::fromUtf8(fields.at(1));
        entry.exitStatus = fields.at(6).toInt();
        entry.signal = fields.at(7).toInt();
        m_entries.insert(seq, entry);
        ended.append(seq);
    }
    return ended;
}
