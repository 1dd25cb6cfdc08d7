/*
 * Keeps a batch of conversions on disk as a folder with a plan, an append-only journal of JSON
 * events and a lock file, and rebuilds its record from them. A batch is begun or resumed into an
 * object that holds the lock and the open journal until it is destroyed. Each change then goes
 * into the record in memory first and into the journal second. Reading goes the other way: the
 * plan gives the files, and the journal is replayed over them. Files are known by their index, so
 * writer and reader must count alike.
 */
#include "plan/BatchJournal.h"

#include "base/TestStopPoint.h"
#include "plan/BatchPlan.h"
#include "platform/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kKeptDays = 30;
// Bounds what readJournal takes into memory, since it reads the file in one go.
constexpr qint64 kJournalLimit = 256 * 1024 * 1024;
const char kPlanName[] = "plan";
const char kJournalName[] = "journal";
const char kLockName[] = "lock";

// Locks the batch folder's lock file; -1 when another program holds it or it cannot be opened.
int lockBatch(const QString& path, bool create) {
    const QByteArray name = QFile::encodeName(path + u'/' + QLatin1String(kLockName));
    // O_NOFOLLOW refuses a symbolic link in the lock's place. O_CLOEXEC matters because a flock
    // belongs to the open file: a program started from here would share it and could keep the
    // batch locked after this one ended. The mode counts only when the file is created.
    const int fd =
        ::open(name.constData(),
               O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    // An open file's lock: it holds across pid namespaces and goes with the process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Tries the lock and lets it go at once if it was free. If it was not got, the lock file's
// presence decides: a missing file means nobody holds it. A lock held by this very process counts
// too, since flock treats a second opening of the file as another holder.
bool isLocked(const QString& path) {
    const int fd = lockBatch(path, false);
    if (fd < 0)
        return QFileInfo::exists(path + u'/' + QLatin1String(kLockName));
    ::close(fd);
    return false;
}

// Flushing a new file saves its content, but not surely its name in the folder; that takes a flush
// of the folder itself. A failure here is passed over.
void syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// These words are stored in journals: if one changed, stateNamed would no longer know it in the
// journals already written.
const char* stateName(BatchJournal::State state) {
    switch (state) {
    case BatchJournal::State::Waiting:
        return "waiting";
    case BatchJournal::State::Converting:
        return "converting";
    case BatchJournal::State::Done:
        return "done";
    case BatchJournal::State::Failed:
        return "failed";
    case BatchJournal::State::Aborted:
        return "aborted";
    case BatchJournal::State::Skipped:
        return "skipped";
    }
    return "waiting";
}

// Compares through stateName, so the two directions cannot drift apart. A new state must join this
// list as well, or readJournal will skip its events.
std::optional<BatchJournal::State> stateNamed(const QString& name) {
    for (const BatchJournal::State state :
         {BatchJournal::State::Waiting, BatchJournal::State::Converting, BatchJournal::State::Done,
          BatchJournal::State::Failed, BatchJournal::State::Aborted, BatchJournal::State::Skipped})
        if (name == QLatin1String(stateName(state)))
            return state;
    return std::nullopt;
}

// JSON escapes line breaks inside strings, so even a file name holding one stays on a single line,
// and the break added here is the only one.
QByteArray eventLine(const QJsonObject& event) {
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
}

// An input that is not there gets -1 for both values, the same as a reader assumes when a key is
// missing.
QJsonObject stampOf(const QString& input) {
    const QFileInfo info(input);
    QJsonObject event;
    event[QStringLiteral("size")] = info.exists() ? info.size() : -1;
    event[QStringLiteral("modified")] =
        info.exists() ? info.lastModified().toMSecsSinceEpoch() : qint64(-1);
    return event;
}

QString newId() {
    // Sortable by its time, in the order begun here; the tail keeps two programs' batches begun
    // in one millisecond apart.
    static qint64 last = 0;
    // At least one more than the last, so ids keep their order when the clock stands still or
    // steps back: two batches begun at millisecond 5000 get 5000 and 5001.
    last = std::max(last + 1, QDateTime::currentMSecsSinceEpoch());
    // UTC, because local time repeats an hour when summer time ends. The tail is padded to the
    // four digits isBatchId asks for: 0x2a becomes 002a.
    return QDateTime::fromMSecsSinceEpoch(last, Qt::UTC)
               .toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
           u'-' +
           QString::number(QRandomGenerator::global()->bounded(0x10000), 16)
               .rightJustified(4, u'0');
}

// Reads the journal's whole lines; the last one counts only when its line break was written.
void readJournal(const QString& path, BatchJournal::Record& record) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kJournalLimit)
        return;
    const QByteArray bytes = file.readAll();
    // Everything after the last line break is dropped. A journal without any break tells nothing,
    // and the files stay waiting as the plan gave them.
    const qsizetype end = bytes.lastIndexOf('\n');
    if (end < 0)
        return;
    for (const QByteArray& line : bytes.left(end).split('\n')) {
        // A line that is not a JSON object gives an empty one, whose kind matches no branch, so it
        // is passed over.
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        const QString kind = event.value(QStringLiteral("event")).toString();
        if (kind == QLatin1String("begin")) {
            record.begun =
                QDateTime::fromMSecsSinceEpoch(event.value(QStringLiteral("time")).toInteger());
        } else if (kind == QLatin1String("finish")) {
            record.finished = true;
        } else if (kind == QLatin1String("join")) {
            BatchJournal::File file;
            const qsizetype index = event.value(QStringLiteral("index")).toInteger(-1);
            // With three files known, indexes 0 to 2 name one of them and 3 adds the next; 4 would
            // leave a gap with no line to fill it.
            if (index < 0 || index > record.files.size())
                continue;
            if (index == record.files.size()) { // joined while the batch ran: its line is here
                const Result<PlanLine> planLine =
                    readPlanLine(event.value(QStringLiteral("line")).toString());
                if (!planLine)
                    continue;
                file.line = *planLine;
                record.files.append(file);
            }
            // Files of the first plan come here directly: their join events carry only the size
            // and time, as the plan holds their line.
            BatchJournal::File& joined = record.files[index];
            joined.size = event.value(QStringLiteral("size")).toInteger(-1);
            joined.modified = event.value(QStringLiteral("modified")).toInteger(-1);
        } else if (kind == QLatin1String("state")) {
            const qsizetype index = event.value(QStringLiteral("index")).toInteger(-1);
            const auto state = stateNamed(event.value(QStringLiteral("state")).toString());
            if (index < 0 || index >= record.files.size() || !state)
                continue;
            BatchJournal::File& file = record.files[index];
            // Events are replayed in order, so the last state wins. An event without an output,
            // such as converting, keeps the earlier one, while the reason is replaced each time,
            // so an old failure's reason goes when the file is started again.
            file.state = *state;
            if (event.contains(QStringLiteral("output")))
                file.output = event.value(QStringLiteral("output")).toString();
            file.reason = event.value(QStringLiteral("reason")).toString();
        }
    }
}

} // namespace

// Asked before an id becomes part of a path; neither a slash nor a dot can pass. The fixed widths
// also make the order of names the order of time, which list relies on.
bool isBatchId(const QString& text) {
    static const QRegularExpression shape(
        QStringLiteral("^[0-9]{8}-[0-9]{6}-[0-9]{3}-[0-9a-f]{4}$"));
    return shape.match(text).hasMatch();
}

// Failed, skipped and aborted files count too, and so does one caught while converting.
qsizetype BatchJournal::Record::notConverted() const {
    return std::count_if(files.begin(), files.end(),
                         [](const File& file) { return file.state != State::Done; });
}

QString BatchJournal::folder() {
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable is not absolute either, so both cases fall back to the home folder. A
    // relative path would make the place depend on the working folder.
    if (!QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + u'/' + QCoreApplication::applicationName() + QStringLiteral("/batches");
}

BatchJournal::~BatchJournal() {
    // The journal is closed before the lock, so the batch is not free for others while it is still
    // open here.
    if (m_journal >= 0)
        ::close(m_journal);
    if (m_lock >= 0)
        ::close(m_lock);
}

// An early return destroys the object, which closes its files but leaves a folder already made.
// Having no plan, it is no batch to read, and list drops it once its journal is older than
// kKeptDays.
Result<std::unique_ptr<BatchJournal>> BatchJournal::begin(const QList<PlanLine>& lines) {
    const QString batches = folder();
    if (!isPrivateFolder(batches, true))
        return Failure{
            QCoreApplication::translate("BatchJournal", "the folder %1 is not this user's own")
                .arg(batches)};
    std::unique_ptr<BatchJournal> journal(new BatchJournal);
    journal->m_id = newId();
    journal->m_path = batches + u'/' + journal->m_id;
    // mkdir fails on a folder that exists, so two batches cannot share one even with equal ids.
    if (::mkdir(QFile::encodeName(journal->m_path).constData(), 0700) != 0)
        return Failure{QString::fromLocal8Bit(std::strerror(errno))};
    journal->m_lock = lockBatch(journal->m_path, true);
    journal->m_journal =
        ::open(QFile::encodeName(journal->m_path + u'/' + QLatin1String(kJournalName)).constData(),
               O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (journal->m_lock < 0 || journal->m_journal < 0)
        return Failure{QString::fromLocal8Bit(std::strerror(errno))};
    Record& record = journal->m_record;
    record.id = journal->m_id;
    record.begun = QDateTime::currentDateTimeUtc();
    record.locked = true;
    // The journal first, then the plan: a folder without a plan was never begun, and is dropped.
    QByteArray text = eventLine({{QStringLiteral("event"), QStringLiteral("begin")},
                                 {QStringLiteral("time"), record.begun.toMSecsSinceEpoch()}});
    // All the join events gather in one text, so the whole batch costs one flush instead of one
    // for each file.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject event = stampOf(lines.at(i).input);
        event[QStringLiteral("event")] = QStringLiteral("join");
        event[QStringLiteral("index")] = i;
        text += eventLine(event);
        File file;
        file.line = lines.at(i);
        file.size = event.value(QStringLiteral("size")).toInteger();
        file.modified = event.value(QStringLiteral("modified")).toInteger();
        record.files.append(file);
    }
    if (!journal->append(text))
        return Failure{QString::fromLocal8Bit(std::strerror(errno))};
    if (const Outcome written =
            writePlanFile(journal->m_path + u'/' + QLatin1String(kPlanName), lines);
        !written)
        return Failure{written.reason()};
    // First the names of the plan and journal, then, in the parent, the name of the batch's
    // folder.
    syncFolder(journal->m_path);
    syncFolder(batches);
    return journal;
}

Result<std::unique_ptr<BatchJournal>> BatchJournal::resume(const QString& id) {
    if (!isBatchId(id) || !isPrivateFolder(folder(), false))
        return Failure{QCoreApplication::translate("BatchJournal", "there is no batch %1").arg(id)};
    std::unique_ptr<BatchJournal> journal(new BatchJournal);
    journal->m_id = id;
    journal->m_path = folder() + u'/' + id;
    // Asked before locking, because lockBatch also fails for a folder that is not there, and the
    // user would be told that another program has the batch.
    if (!QFileInfo::exists(journal->m_path + u'/' + QLatin1String(kPlanName)))
        return Failure{QCoreApplication::translate("BatchJournal", "there is no batch %1").arg(id)};
    journal->m_lock = lockBatch(journal->m_path, true);
    if (journal->m_lock < 0)
        return Failure{QCoreApplication::translate("BatchJournal",
                                                   "another program is converting the batch %1")
                           .arg(id)};
    // Read only once the lock is held; before that, another program could still add events or
    // finish the batch.
    std::optional<Record> record = read(id);
    if (!record)
        return Failure{
            QCoreApplication::translate("BatchJournal", "the batch %1 cannot be read").arg(id)};
    if (record->finished)
        return Failure{
            QCoreApplication::translate("BatchJournal", "the batch %1 has ended").arg(id)};
    const QByteArray name = QFile::encodeName(journal->m_path + u'/' + QLatin1String(kJournalName));
    // Opened for reading as well, to find a torn line through the same descriptor. With O_APPEND
    // each write goes to the end of the file, wherever that reading stopped.
    journal->m_journal = ::open(name.constData(), O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (journal->m_journal < 0)
        return Failure{QString::fromLocal8Bit(std::strerror(errno))};
    // A line torn by the crash goes, so the next one starts on a line of its own.
    QFile file;
    if (file.open(journal->m_journal, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        const QByteArray bytes = file.readAll();
        // If the last break is at byte 99 of 120, the file is cut to 100 bytes; with no break at
        // all it is cut to nothing. If the cut fails, m_failed stops later writes from running
        // into the torn line.
        if (!bytes.endsWith('\n'))
            if (::ftruncate(journal->m_journal, bytes.lastIndexOf('\n') + 1) != 0)
                journal->m_failed = true;
    }
    journal->m_record = *record;
    journal->m_record.locked = true;
    return journal;
}

// The first failure bars all later writes, since a line added after a half-written one would run
// into it and spoil both. write may take fewer bytes than it was given, hence the loop.
bool BatchJournal::append(const QByteArray& line, bool sync) {
    if (m_journal < 0 || m_failed)
        return false;
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n =
            ::write(m_journal, line.constData() + done, static_cast<size_t>(line.size() - done));
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        done += n;
    }
    if (sync && ::fdatasync(m_journal) != 0) {
        m_failed = true;
        return false;
    }
    return true;
}

void BatchJournal::joined(const PlanLine& line) {
    QJsonObject event = stampOf(line.input);
    event[QStringLiteral("event")] = QStringLiteral("join");
    // Taken before the file is added, so it equals the file's place: with three files it is 3, the
    // one index at which readJournal accepts a new line.
    event[QStringLiteral("index")] = m_record.files.size();
    event[QStringLiteral("line")] = writePlanLine(line);
    File file;
    file.line = line;
    file.size = event.value(QStringLiteral("size")).toInteger();
    file.modified = event.value(QStringLiteral("modified")).toInteger();
    m_record.files.append(file);
    append(eventLine(event));
}

void BatchJournal::started(qsizetype index) {
    if (index < 0 || index >= m_record.files.size())
        return;
    // Set in memory whether or not the journal can be written, so record() stays right for the
    // running batch.
    m_record.files[index].state = State::Converting;
    // Written, not waited for: lost in a power cut, the file is waiting, and a file that was
    // converting is converted again from its start all the same.
    append(eventLine({{QStringLiteral("event"), QStringLiteral("state")},
                      {QStringLiteral("index"), index},
                      {QStringLiteral("state"), QLatin1String(stateName(State::Converting))}}),
           false);
    testStopPoint(QStringLiteral("start-%1").arg(index));
}

void BatchJournal::ended(qsizetype index, State state, const QString& output,
                         const QString& reason) {
    if (index < 0 || index >= m_record.files.size())
        return;
    File& file = m_record.files[index];
    file.state = state;
    file.output = output;
    file.reason = reason;
    // The output is written even when empty, so on reading it replaces an earlier one; a missing
    // reason clears the old one just the same.
    QJsonObject event{{QStringLiteral("event"), QStringLiteral("state")},
                      {QStringLiteral("index"), index},
                      {QStringLiteral("state"), QLatin1String(stateName(state))},
                      {QStringLiteral("output"), output}};
    if (!reason.isEmpty())
        event[QStringLiteral("reason")] = reason;
    append(eventLine(event));
    testStopPoint(QStringLiteral("end-%1").arg(index));
}

// A second call does nothing, so this object writes at most one finish event. That event makes
// resume refuse the batch and lets list remove it in time.
void BatchJournal::finish() {
    if (m_record.finished)
        return;
    m_record.finished = true;
    append(eventLine({{QStringLiteral("event"), QStringLiteral("finish")},
                      {QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch()}}));
}

std::optional<BatchJournal::Record> BatchJournal::read(const QString& id) {
    if (!isBatchId(id))
        return std::nullopt;
    const QString path = folder() + u'/' + id;
    Result<QList<PlanLine>> lines = readPlanFile(path + u'/' + QLatin1String(kPlanName));
    if (!lines)
        return std::nullopt;
    Record record;
    record.id = id;
    // The files start as waiting, without size or time. They must be in place before the journal
    // is read, because its events find them by index.
    for (const PlanLine& line : *lines) {
        File file;
        file.line = line;
        record.files.append(file);
    }
    readJournal(path + u'/' + QLatin1String(kJournalName), record);
    record.locked = isLocked(path);
    return record;
}

QList<BatchJournal::Record> BatchJournal::list() {
    QList<Record> records;
    const QString batches = folder();
    if (!isPrivateFolder(batches, false))
        return records;
    // Measured against the journal's last change, not the batch's beginning, so a long batch is
    // kept for the full time after its last event.
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addDays(-kKeptDays);
    const QStringList ids =
        QDir(batches).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& id : ids) {
        if (!isBatchId(id))
            continue;
        const QString path = batches + u'/' + id;
        std::optional<Record> record = read(id);
        const QDateTime changed =
            QFileInfo(path + u'/' + QLatin1String(kJournalName)).lastModified();
        // A folder whose plan was never written whole (killed while beginning) is no batch.
        if (!record) {
            // A folder without a journal has no valid time and is left alone: begin may have made
            // it just now.
            if (changed.isValid() && changed < oldest)
                discard(id);
            continue;
        }
        // An unfinished batch is kept however old it is, since it can still be resumed.
        if (record->finished && !record->locked && changed < oldest) {
            discard(id);
            continue;
        }
        records.append(std::move(*record));
    }
    return records;
}

bool BatchJournal::discard(const QString& id) {
    if (!isBatchId(id))
        return false;
    const QString path = folder() + u'/' + id;
    // A symbolic link named like a batch would lead the removal into some other folder.
    if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
        return false;
    // Held while the files go, so that resume cannot take the batch halfway through. With no lock
    // file there is nothing to hold and the removal goes ahead.
    const int lock = lockBatch(path, false);
    if (lock < 0 && QFileInfo::exists(path + u'/' + QLatin1String(kLockName)))
        return false;
    // Named files only: the folder holds nothing else of ours.
    for (const char* name : {kPlanName, kJournalName, kLockName})
        QFile::remove(path + u'/' + QLatin1String(name));
    // Only an empty folder can be removed, so a stray file makes the result false although the
    // batch's own files are gone. The plan goes first: a removal cut short after it leaves a
    // folder that read does not take for a batch.
    const bool removed = QDir(folder()).rmdir(id);
    if (lock >= 0)
        ::close(lock);
    return removed;
}
