/*
 * Keeps a small locked record for each file to be cleaned up, and removes what ended runs left
 * behind. The constructor writes the file's identity and path into a new record and holds its lock
 * through m_fd; the destructor deletes the record. removeOwnLeftovers goes through the same
 * folder, tries each lock without waiting, and where it gets one, removes the named file if it
 * still matches. Neither the constructor nor the cleanup makes the folder, so on a fresh account
 * prepareOwnFileRecords has to come first.
 */
#include "platform/OwnFileRecord.h"

#include "platform/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Largest record read back, in bytes; a bigger one is skipped and stays in the folder.
constexpr qint64 kRecordMax = 64 * 1024;
const char kRecordSuffix[] = ".record";

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

struct Record {
    FileIdentity identity;
    // Birth time in nanoseconds; 0 where the file system keeps none.
    qint64 born = 0;
    QByteArray path;
};

qint64 bornOf(const struct statx& info) {
    // Without birth times both the recorded and the later value are 0, so isRecorded can still
    // match there.
    if (!(info.stx_mask & STATX_BTIME))
        return 0;
    return static_cast<qint64>(info.stx_btime.tv_sec) * 1000000000 + info.stx_btime.tv_nsec;
}

// "device inode birth\npath": the path as the file system's bytes.
std::optional<Record> parseRecord(const QByteArray& text) {
    // Split at the first newline only, so a path may hold newlines itself: "2049 131 0\n/tmp/a"
    // gives device 2049, inode 131, birth 0 and path /tmp/a.
    const qsizetype lineEnd = text.indexOf('\n');
    if (lineEnd < 0)
        return std::nullopt;
    const QList<QByteArray> numbers = text.left(lineEnd).split(' ');
    // These stay false unless there are exactly three numbers, so the test below also rejects a
    // line with too few or too many.
    bool ok[3] = {false, false, false};
    Record record;
    if (numbers.size() == 3) {
        record.identity.device = static_cast<dev_t>(numbers.at(0).toULongLong(&ok[0]));
        record.identity.inode = static_cast<ino_t>(numbers.at(1).toULongLong(&ok[1]));
        record.born = numbers.at(2).toLongLong(&ok[2]);
    }
    record.path = text.mid(lineEnd + 1);
    // The path's folder is opened as it stands, so it must be absolute; a NUL would cut it short
    // in the system calls.
    if (!ok[0] || !ok[1] || !ok[2] || !record.path.startsWith('/') || record.path.contains('\0'))
        return std::nullopt;
    return record;
}

QByteArray readRecord(int fd) {
    QByteArray text(kRecordMax, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, static_cast<size_t>(text.size() - got));
        if (n <= 0)
            break;
        got += n;
    }
    text.truncate(got);
    return text;
}

// Inode numbers are reused, so device and inode alone could belong to a newer file; the birth time
// tells the two apart.
bool isRecorded(const struct statx& info, const Record& record) {
    return info.stx_uid == ::geteuid() &&
           FileIdentity{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino} ==
               record.identity &&
           bornOf(info) == record.born;
}

// Removes a recorded folder that the name in dir still leads to: the files in it, then the
// folder. A folder within is left, and with it the folder itself.
bool removeFolderIfStillIt(int dir, const QByteArray& name, const Record& record) {
    const int folder =
        ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    // Checked again through the descriptor, as the name may lead elsewhere since the caller
    // looked; from here on the files are removed from the very folder checked.
    struct statx opened {};
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &opened) != 0 ||
        !isRecorded(opened, record)) {
        ::close(folder);
        return false;
    }
    DIR* entries = ::fdopendir(folder); // takes the descriptor
    if (!entries) {
        ::close(folder);
        return false;
    }
    while (const struct dirent* entry = ::readdir(entries)) {
        struct stat info {};
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(info.st_mode))
            ::unlinkat(folder, entry->d_name, 0); // a link goes itself, never what it names
    }
    ::closedir(entries);
    // AT_REMOVEDIR fails on a folder that is not empty, so anything left inside makes this false.
    return ::unlinkat(dir, name.constData(), AT_REMOVEDIR) == 0;
}

// Removes the recorded file if the name still leads to it: looked at from its folder, without
// following a link at the name itself.
bool removeIfStillIt(const Record& record, const std::function<bool(const FileIdentity&)>& keep) {
    const qsizetype slash = record.path.lastIndexOf('/');
    // For "/a/b" slash is 2, giving "/a" and "b"; for "/b" it is 0, and the folder has to be "/"
    // instead of an empty string.
    const QByteArray folder = slash == 0 ? QByteArray("/") : record.path.left(slash);
    const QByteArray name = record.path.mid(slash + 1);
    if (name.isEmpty())
        return false;
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    struct statx info {};
    bool removed = false;
    if (::statx(dir, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
                &info) == 0 &&
        isRecorded(info, record) && !(keep && keep(record.identity))) {
        // A link, socket or device matches neither branch and stays.
        if (S_ISREG(info.stx_mode))
            removed = ::unlinkat(dir, name.constData(), 0) == 0;
        else if (S_ISDIR(info.stx_mode))
            removed = removeFolderIfStillIt(dir, name, record);
    }
    ::close(dir);
    return removed;
}

} // namespace

QString ownFileRecordFolder() {
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value counts as unset.
    if (!QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + u'/' + QCoreApplication::applicationName() + QStringLiteral("/leftovers");
}

// Each early return leaves m_fd at -1, so recorded() is false and the destructor does nothing.
OwnFileRecord::OwnFileRecord(const QString& path, int fd) {
    struct statx file {};
    // Taken from the descriptor, since the path could name another file by now.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &file) != 0)
        return;
    const QString folder = ownFileRecordFolder();
    if (!isPrivateFolder(folder, false))
        return;
    QByteArray name = QFile::encodeName(folder) + "/XXXXXX" + kRecordSuffix;
    // Replaces the XXXXXX in name itself. The suffix length leaves out the terminating NUL: 7 for
    // ".record".
    const int record =
        ::mkostemps(name.data(), static_cast<int>(sizeof kRecordSuffix - 1), O_CLOEXEC);
    if (record < 0)
        return;
    // Until it is locked, the record is empty, and an empty record is never acted on.
    const dev_t device = makedev(file.stx_dev_major, file.stx_dev_minor);
    const QByteArray text = QByteArray::number(static_cast<qulonglong>(device)) + ' ' +
                            QByteArray::number(static_cast<qulonglong>(file.stx_ino)) + ' ' +
                            QByteArray::number(bornOf(file)) + '\n' +
                            QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (::flock(record, LOCK_EX) != 0 || !writeAll(record, text)) {
        ::unlink(name.constData());
        ::close(record);
        return;
    }
    m_recordPath = QFile::decodeName(name);
    // The lock lasts as long as this descriptor is open; O_CLOEXEC keeps a program started by exec
    // from holding it on.
    m_fd = record;
}

// Unlinks the record while it is still locked, so no cleanup finds it unlocked and goes after the
// file.
OwnFileRecord::~OwnFileRecord() {
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_recordPath).constData());
    ::close(m_fd);
}

bool prepareOwnFileRecords() {
    return isPrivateFolder(ownFileRecordFolder(), true);
}

int removeOwnLeftovers(const std::function<bool(const FileIdentity&)>& keep) {
    const QString folder = ownFileRecordFolder();
    if (!isPrivateFolder(folder, false))
        return 0;
    int removed = 0;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*") + QLatin1String(kRecordSuffix)},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : names) {
        const QByteArray name = QFile::encodeName(dir.filePath(entry));
        // O_NONBLOCK keeps the open from hanging on a FIFO of that name, and O_NOCTTY from taking
        // a terminal as the controlling one.
        const int fd =
            ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Locked: its holder runs, in whatever pid namespace.
        struct stat info {};
        // What the name leads to once the lock is held: if the holder unlinked its record after
        // the open above, lstat fails or shows another inode, and the record is not acted on.
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_size > 0 &&
            info.st_size <= kRecordMax && ::lstat(name.constData(), &named) == 0 &&
            named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
            // A record that parses is dropped whatever became of its file, so a file that was kept
            // or could not be removed is not tried again.
            if (const std::optional<Record> record = parseRecord(readRecord(fd))) {
                removed += removeIfStillIt(*record, keep) ? 1 : 0;
                ::unlink(name.constData());
            }
        }
        ::close(fd);
    }
    return removed;
}
