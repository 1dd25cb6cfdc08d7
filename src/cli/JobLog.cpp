/*
 * Follows a job log as it grows and edits it between runs. Reading and rewriting share the byte
 * offset, the unfinished last line and the entries: a read moves the offset on, and a rewrite sets
 * it to the end of the new log, so that the lines just written are not reported as newly ended
 * jobs.
 */
#include "cli/JobLog.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr char kHeading[] =
    "Seq\tHost\tStarttime\tJobRuntime\tSend\tReceive\tExitval\tSignal\tCommand";

} // namespace

Outcome JobLog::rewrite(const QSet<qsizetype>& redo, const QList<qsizetype>& done) {
    if (redo.isEmpty() && done.isEmpty())
        return {};
    QByteArray bytes;
    QFile file(m_path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return Failure{file.errorString()};
        bytes = file.readAll();
        file.close();
    }
    QByteArray kept = QByteArray(kHeading) + '\n';
    // The old heading and the empty piece after the last line break have no number in front, so
    // they drop out here; the heading has been put back above.
    for (const QByteArray& line : bytes.split('\n')) {
        bool ok = false;
        const qsizetype seq = line.left(line.indexOf('\t')).toLongLong(&ok);
        if (!ok || redo.contains(seq) || done.contains(seq))
            continue;
        kept += line + '\n';
    }
    for (const qsizetype seq : done) {
        // GNU Parallel skips a job whose line has exit status and signal 0 (and something in
        // each field before them).
        kept += QByteArray::number(seq) + "\t:\t0\t0\t0\t0\t0\t0\t(converted earlier)\n";
        m_entries.insert(seq, Entry{QStringLiteral(":"), 0, 0});
    }
    for (const qsizetype seq : redo)
        m_entries.remove(seq);
    // The old log stays in place until the commit succeeds.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(kept) != kept.size() || !out.commit())
        return Failure{out.errorString()};
    m_offset = kept.size();
    m_partial.clear();
    return {};
}

QList<qsizetype> JobLog::readNew() {
    QList<qsizetype> ended;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_offset))
        return ended;
    const QByteArray bytes = file.readAll();
    m_offset += bytes.size();
    m_partial += bytes;
    // The log may be read in the middle of a line. What follows the last line break waits in
    // m_partial and is completed by a later call.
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
        // A job that ran again has a later line, which replaces its earlier entry.
        m_entries.insert(seq, entry);
        ended.append(seq);
    }
    return ended;
}
