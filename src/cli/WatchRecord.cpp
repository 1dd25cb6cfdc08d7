/*
 * Remembers on disk, for one pair of watched and output folders, which file versions were handled
 * and which files were written as outputs. Opening takes the pair's lock, replays the stored lines
 * into two in-memory tables and leaves the file open for appending. Questions are then answered
 * from memory alone, while each addition goes into memory and then to the disk as one line. The
 * lock belongs to the record object, so the pair stays reserved for as long as that object lives.
 */
#include "cli/WatchRecord.h"

#include "base/VisibleText.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>

#include <unistd.h>

namespace {

// Percent-encoding turns a tab into %09 and a line break into %0A, so a path can never split a
// field or a line: "a<tab>b.mov" is stored as "a%09b.mov".
QByteArray encoded(const QString& path) {
    return QFile::encodeName(path).toPercentEncoding();
}

QString decoded(const QByteArray& field) {
    return QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

Failure cannotWrite(const QString& file, const QString& why) {
    return {QCoreApplication::translate("quorvane-cli",
                                        "The watch folder's record \"%1\" cannot be written: %2")
                .arg(VisibleText::shown(file), why)};
}

} // namespace

QString WatchRecord::folder() {
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable gives an empty string, which is not absolute, so unset and relative values
    // both fall back to the home folder.
    if (!QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/Quorvane/watch");
}

Result<std::unique_ptr<WatchRecord>> WatchRecord::open(const QString& watched,
                                                       const QString& output) {
    const QString where = folder();
    // The names of the user's files are the user's alone.
    if (!QDir().mkpath(where) ||
        !QFile::setPermissions(where, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner))
        return cannotWrite(
            where, QCoreApplication::translate("quorvane-cli", "the folder cannot be made."));
    // No path can hold a NUL byte, so it separates the two names without doubt: "/ab" with "/c"
    // and "/a" with "b/c" hash differently.
    const QByteArray pair = QFile::encodeName(watched) + '\0' + QFile::encodeName(output);
    const QString base =
        where + u'/' +
        QString::fromLatin1(
            QCryptographicHash::hash(pair, QCryptographicHash::Sha256).toHex().left(32));

    std::unique_ptr<WatchRecord> record(new WatchRecord);
    record->m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    record->m_lock->setStaleLockTime(0); // held as long as its watcher lives, however long
    // Zero means no waiting: a held lock fails at once. It is taken before the record is read, so
    // no second watcher can append between the reading and the first addition.
    if (!record->m_lock->tryLock(0))
        return Failure{
            QCoreApplication::translate(
                "quorvane-cli", "\"%1\" is already watched into \"%2\" by another quorvane-cli.")
                .arg(VisibleText::shown(watched), VisibleText::shown(output))};

    record->m_file.setFileName(base + QStringLiteral(".record"));
    // A file that cannot be opened here counts as no history. Opening it for appending below
    // decides whether that is an error.
    if (record->m_file.open(QIODevice::ReadOnly)) {
        // "a\nb\ncut" splits into three pieces, of which the loop reads the first two.
        const QList<QByteArray> lines = record->m_file.readAll().split('\n');
        // The last piece follows the last line break: empty, or a line a crash cut short.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            record->read(lines.at(i));
        record->m_file.close();
    }
    // Asked before the file is opened for appending, because that creates it and every record
    // would then look old.
    const bool fresh = !record->m_file.exists();
    if (!record->m_file.open(QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return cannotWrite(record->m_file.fileName(), record->m_file.errorString());
    // A line cut short by a crash must not run into the next one.
    if (!fresh && record->m_file.size() > 0) {
        QFile tail(record->m_file.fileName());
        if (tail.open(QIODevice::ReadOnly) && tail.seek(tail.size() - 1) && tail.read(1) != "\n") {
            if (const Outcome ended = record->append(QByteArray()); !ended)
                return Failure{ended.reason()};
        }
    }
    if (fresh) {
        // Names the pair for a human reader, since the file name is only a hash. read() skips this
        // line because its first field is not a known keyword.
        if (const Outcome named = record->append("# " + encoded(watched) + '\t' + encoded(output));
            !named)
            return Failure{named.reason()};
    }
    return record;
}

void WatchRecord::read(const QByteArray& line) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() == 2 && fields.at(0) == "output") {
        m_outputs.insert(decoded(fields.at(1)));
        return;
    }
    // Lines of another shape are passed over without an error. Of several lines for one path the
    // last wins, as insert() replaces the earlier version.
    if (fields.size() != 4 || (fields.at(0) != "converted" && fields.at(0) != "failed"))
        return;
    bool sizeOk = false;
    bool timeOk = false;
    const WatchedVersion version{fields.at(1).toLongLong(&sizeOk),
                                 fields.at(2).toLongLong(&timeOk)};
    if (sizeOk && timeOk)
        m_handled.insert(decoded(fields.at(3)), version);
}

bool WatchRecord::handled(const QString& path, const WatchedVersion& version) const {
    const auto found = m_handled.constFind(path);
    // Failed versions count too, so a file that failed is not tried again until its version
    // differs from the stored one.
    return found != m_handled.constEnd() && *found == version;
}

Outcome WatchRecord::add(Kind kind, const QString& path, const WatchedVersion& version) {
    // Memory comes first, so this run knows the file as handled even when the line cannot be
    // written.
    m_handled.insert(path, version);
    return append((kind == Kind::Converted ? "converted\t" : "failed\t") +
                  QByteArray::number(version.size) + '\t' + QByteArray::number(version.modified) +
                  '\t' + encoded(path));
}

Outcome WatchRecord::addOutput(const QString& path) {
    m_outputs.insert(path);
    return append("output\t" + encoded(path));
}

Outcome WatchRecord::append(const QByteArray& line) {
    const QByteArray whole = line + '\n';
    // Flushed and synced at once: a power cut loses at most the line being written.
    if (m_file.write(whole) != whole.size() || !m_file.flush() || ::fdatasync(m_file.handle()) != 0)
        return cannotWrite(m_file.fileName(), m_file.errorString());
    return {};
}
