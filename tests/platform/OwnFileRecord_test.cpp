/*
 * Checks which files removeOwnLeftovers() deletes and which it must spare. Forked child processes
 * play other copies of the program: a Holder records a file, then ends or keeps running, and the
 * test process sweeps and looks at what remains. The tests share one record folder, which
 * prepareOwnFileRecords() has to make ready before a Holder can record anything. A file goes only
 * if its recorder has ended and the name still leads to the file that was recorded.
 */
#include "platform/OwnFileRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A failed assertion here ends only this helper, not the test that called it. The file is closed
// on return, so its bytes are visible to other processes by then.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A path without an identity gives the default one, so a missing file can still be compared.
FileIdentity identity(const QString& path) {
    return identityOf(path).value_or(FileIdentity{});
}

// Another copy of the program: a child process that records path and then either ends at once
// without forgetting it (killed mid-run) or holds the record until release() ends it. With
// ownPidNamespace the record is made by the first process of a new pid namespace, whose ids
// mean nothing here.
class Holder {
  public:
    enum Mode { Ends, Holds };
    // Returns once the child has reported whether it recorded the file; in Ends mode the child has
    // also been waited for, so a sweep right afterwards meets the record of an ended process.
    Holder(const QString& path, Mode mode, bool ownPidNamespace = false) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            if (ownPidNamespace) {
                // unshare() leaves the caller in its old pid namespace and puts its next child
                // into the new one, hence the second fork.
                if (::unshare(CLONE_NEWPID) != 0)
                    ::_exit(3);
                const pid_t inner = ::fork();
                if (inner != 0) {
                    // The process in between stays to hand the inner exit code on, because the
                    // test process can wait only for its own child.
                    int status = 0;
                    ::waitpid(inner, &status, 0);
                    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
                }
                if (::getpid() != 1)
                    ::_exit(5);
            }
            const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            const OwnFileRecord record(path, file);
            const char ok = record.recorded() ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            // No byte is ever sent: the read ends when the test process closes its end of the
            // pipe. The child had to close its own copy of that end above, or it would wait for
            // itself forever.
            if (mode == Holds) {
                char ignored = 0;
                (void)!::read(release[0], &ignored, 1);
            }
            ::_exit(0); // the record is never forgotten: only its lock goes
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char answer = 0;
        // Blocks until the child answers. A child that exits first, such as with code 3, closes
        // the pipe, so the read returns 0 and nothing counts as recorded. This needs the test
        // process's own write end closed beforehand.
        m_recorded = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
        if (mode == Ends)
            reap();
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder() { reap(); }
    bool recorded() const { return m_recorded; }
    // Asking for the code also ends a child that is still holding its record.
    int exitCode() {
        reap();
        return m_exitCode;
    }

  private:
    // Closing the pipe must come before waitpid(), since a holding child exits only then and the
    // wait would never return. Both members are reset, so a second call, as from the destructor
    // after exitCode(), does nothing.
    void reap() {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_pid <= 0)
            return;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
    }
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_recorded = false;
    int m_exitCode = -1;
};

} // namespace

TEST(OwnFileRecord, OnlyRecordedFilesOfEndedRunsAreRemoved) {
    QTemporaryDir dir;
    ASSERT_TRUE(prepareOwnFileRecords());
    const QString user = dir.filePath(QStringLiteral("user"));
    QDir().mkpath(user);
    const QString precious = user + QStringLiteral("/precious.txt");
    // In each case, input makes the sweep's callback claim the recorded file, and removed is what
    // the first sweep should do.
    const struct {
        const char* what;
        Holder::Mode mode;
        // Done after the holder has recorded the file: what becomes of its name meanwhile.
        std::function<void(const QString& file)> meanwhile;
        bool input;
        bool removed;
    } cases[] = {
        {"a run that ended", Holder::Ends, {}, false, true},
        {"a run still running", Holder::Holds, {}, false, false},
        {"one of the batch's inputs", Holder::Ends, {}, true, false},
        {"a user's file now at the name", Holder::Ends,
         [](const QString& file) {
             QFile::remove(file);
             write(file, "user");
         },
         false, false},
        {"a link now at the name", Holder::Ends,
         [&](const QString& file) {
             QFile::remove(file);
             write(precious, "precious");
             QFile::link(precious, file);
         },
         false, false},
        {"its folder now a link into the user's folder", Holder::Ends,
         [&](const QString& file) {
             const QString folder = QFileInfo(file).path();
             QDir(folder).removeRecursively();
             // The recorded path now leads through the link to this file of the user's, which a
             // removal by path alone would delete.
             write(user + QStringLiteral("/") + QFileInfo(file).fileName(), "user");
             QFile::link(user, folder);
         },
         false, false},
        // Only root can give a file away; for a normal user the file could not be removed anyway.
        {"a file now another user's", Holder::Ends,
         [](const QString& file) {
             // Without root nothing changes here, the file stays an ordinary leftover, and the
             // expected result becomes removal.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
             }
         },
         false, ::geteuid() != 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A folder per case, since one case replaces its folder with a link.
        const QString folder = dir.filePath(QStringLiteral("run%1").arg(++n));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/.clip.mp4~1-AbCd1234.mp4");
        write(file, "half");
        // Taken before the name changes hands, so the callback compares with the file that was
        // recorded; the identity taken after the change shows whether the sweep touched what is
        // there now.
        const FileIdentity recordedAs = identity(file);
        std::optional<Holder> holder;
        holder.emplace(file, c.mode);
        ASSERT_TRUE(holder->recorded()) << c.what;
        if (c.meanwhile)
            c.meanwhile(file);
        const FileIdentity now = identity(file);
        removeOwnLeftovers([&](const FileIdentity& f) { return c.input && f == recordedAs; });
        // exists() follows links and is false for a dangling one, so a link left at the name has
        // to be asked for separately.
        EXPECT_EQ(!QFileInfo::exists(file) && !QFileInfo(file).isSymLink(), c.removed) << c.what;
        if (!c.removed) {
            EXPECT_EQ(identity(file), now) << c.what;
        }
        // The user's file, once a case has written it, must keep its 8 bytes, the length of
        // "precious".
        EXPECT_TRUE(!QFileInfo::exists(precious) || QFileInfo(precious).size() == 8) << c.what;
        // Once a running copy has ended, its file is a leftover too; the files that were not
        // taken are forgotten for good.
        holder.reset();
        removeOwnLeftovers();
        // The running copy's file was spared at first (removed is false) but its mode is Holds, so
        // now it must be gone. The batch input has mode Ends and must still exist although no
        // callback protects it this time, because the first sweep dropped its record.
        EXPECT_EQ(QFileInfo::exists(file), !c.removed && c.mode == Holder::Ends) << c.what;
    }
    // Nothing is left recorded.
    EXPECT_TRUE(QDir(ownFileRecordFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(OwnFileRecord, ACopyInAnotherPidNamespaceKeepsItsFileWhileItRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(prepareOwnFileRecords());
    const QString file = dir.filePath(QStringLiteral("log-1-AbCdEf.txt"));
    write(file, "transcript");
    std::optional<Holder> holder;
    holder.emplace(file, Holder::Holds, true);
    if (!holder->recorded()) {
        // Code 3 means unshare() was refused, which says nothing about the records; any other code
        // is a real failure.
        const int code = holder->exitCode();
        if (code == 3)
            GTEST_SKIP() << "this machine refuses a new pid namespace";
        FAIL() << "the holder ended with " << code;
    }
    removeOwnLeftovers();
    EXPECT_TRUE(QFileInfo::exists(file));
    // The second sweep shows that the record was readable all along and that the file was spared
    // only because its holder ran.
    holder.reset();
    removeOwnLeftovers();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(OwnFileRecord, RecordsInAFolderOthersCanWriteIntoAreNeverActedOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(prepareOwnFileRecords());
    const QString file = dir.filePath(QStringLiteral("log-1-AbCdEf.txt"));
    write(file, "transcript");
    {
        const Holder ended(file, Holder::Ends);
        ASSERT_TRUE(ended.recorded());
    }
    // Anyone could have written such a record, naming any file of the user's.
    const QByteArray folder = QFile::encodeName(ownFileRecordFolder());
    ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
    // The return value counts removed files. The record itself must survive this refusal, because
    // the sweep after the mode is restored still finds it and returns 1.
    EXPECT_EQ(removeOwnLeftovers(), 0);
    EXPECT_TRUE(QFileInfo::exists(file));
    // Nor is a new file recorded there.
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    write(other, "x");
    {
        const Holder refused(other, Holder::Ends);
        EXPECT_FALSE(refused.recorded());
    }
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    EXPECT_EQ(removeOwnLeftovers(), 1);
    EXPECT_FALSE(QFileInfo::exists(file));
    // It was never recorded, so even a sweep that acts on the folder again leaves it alone.
    EXPECT_TRUE(QFileInfo::exists(other));
}
