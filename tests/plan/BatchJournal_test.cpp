/*
 * Checks the on-disk record of a batch of conversions: writing, reading, resuming, listing and
 * discarding it. The object from begin or resume holds the batch's lock while it lives, so the
 * tests play a program's death by destroying it and then go on with the id alone. Some tests alter
 * the files behind the journal's back, through raw bytes, file times or permissions, and two fork
 * processes to see who may hold a batch. All use the same journal folder, which the fixture
 * empties before and after each test.
 */
#include "plan/BatchJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class BatchJournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(BatchJournal::folder()).removeRecursively();
        for (const char* name : {"a.mov", "b.mov", "c.mov"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Five bytes, the size the first test expects to find in the record.
            file.write("video");
        }
    }
    void TearDown() override { QDir(BatchJournal::folder()).removeRecursively(); }

    // Gives an equal line for an equal name, so a test can build it again to compare. The output
    // is only named, not created.
    PlanLine line(const QString& name) const {
        PlanLine planned;
        planned.input = dir.filePath(name + QStringLiteral(".mov"));
        planned.output = dir.filePath(name + QStringLiteral(".mp4"));
        planned.destination = QStringLiteral("Test Player");
        planned.preset.name = QStringLiteral("Small");
        planned.preset.extension = QStringLiteral("mp4");
        return planned;
    }
    QString journalPath(const QString& id) const {
        return BatchJournal::folder() + u'/' + id + QStringLiteral("/journal");
    }
    static void appendRaw(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(BatchJournalTest, ReadsBackEachFilesLastStateWithItsPlanAndTheFilesThatJoinedLater) {
    auto begun = BatchJournal::begin({line(QStringLiteral("a")), line(QStringLiteral("b"))});
    ASSERT_TRUE(begun) << begun.reason().toStdString();
    // begin gives a result around an owning pointer, hence the two stars. The reference is good
    // only while begun keeps its object.
    BatchJournal& journal = **begun;
    // Files are numbered by their place in the plan. a and b are 0 and 1, so the one that joins
    // later is 2.
    journal.joined(line(QStringLiteral("c")));
    journal.started(0);
    // The output differs from the planned a.mp4, and the record must give the name actually used.
    journal.ended(0, BatchJournal::State::Done, dir.filePath(QStringLiteral("a (new).mp4")));
    journal.started(1);
    // The journal is read line by line, so a break or quote inside a reason must come back whole
    // without splitting its entry.
    journal.ended(1, BatchJournal::State::Failed, {}, QStringLiteral("broken\nfile \"x\""));
    // Started and never ended, so this file must read back as Converting.
    journal.started(2);
    ASSERT_FALSE(journal.failed());

    const std::optional<BatchJournal::Record> record = BatchJournal::read(journal.id());
    ASSERT_TRUE(record);
    // Read while the journal is still open, so the lock is seen as held. An unfinished batch
    // counts as interrupted only when nobody holds it.
    EXPECT_TRUE(record->locked);
    EXPECT_FALSE(record->finished);
    EXPECT_FALSE(record->interrupted()); // its program still runs
    ASSERT_EQ(record->files.size(), 3);
    EXPECT_EQ(record->files[0].state, BatchJournal::State::Done);
    EXPECT_EQ(record->files[0].output, dir.filePath(QStringLiteral("a (new).mp4")));
    EXPECT_EQ(record->files[1].reason, QStringLiteral("broken\nfile \"x\""));
    EXPECT_EQ(record->files[2].line, line(QStringLiteral("c")));
    EXPECT_EQ(record->files[2].state, BatchJournal::State::Converting);
    EXPECT_EQ(record->files[2].size, 5);
    // The failed file and the one still converting; only Done counts as converted.
    EXPECT_EQ(record->notConverted(), 2);
    // The plan is a plan file like any other.
    EXPECT_TRUE(QFile(BatchJournal::folder() + u'/' + journal.id() + QStringLiteral("/plan"))
                    .open(QIODevice::ReadOnly));
    const QFileInfo folder(BatchJournal::folder());
    EXPECT_EQ(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther), 0);

    journal.finish();
    EXPECT_TRUE(BatchJournal::read(journal.id())->finished);
}

TEST_F(BatchJournalTest, ATornOrGarbledLineIsIgnoredAndResumingStartsTheNextOnALineOfItsOwn) {
    QString id;
    {
        auto begun = BatchJournal::begin({line(QStringLiteral("a")), line(QStringLiteral("b"))});
        ASSERT_TRUE(begun);
        id = (*begun)->id();
        (*begun)->started(0);
        (*begun)->ended(0, BatchJournal::State::Done, line(QStringLiteral("a")).output);
    } // the process "dies": its lock goes
    // The second tail is a complete entry without its line break. It says that file 1 is done, yet
    // it must be ignored like the half-written one.
    const struct {
        const char* name;
        QByteArray tail;
    } cases[] = {
        {"torn in the middle of a line", R"({"event":"state","index":1,"sta)"},
        {"torn just before its line break", R"({"event":"state","index":1,"state":"done"})"},
        {"zeros a power cut left", QByteArray(64, '\0')},
    };
    // Read once, after the journal was closed. Each case starts again from these bytes, because
    // resuming adds lines to the file.
    const QByteArray whole = [&] {
        QFile file(journalPath(id));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (const auto& torn : cases) {
        SCOPED_TRACE(torn.name);
        {
            QFile file(journalPath(id));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(whole + torn.tail);
        }
        const std::optional<BatchJournal::Record> record = BatchJournal::read(id);
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->interrupted());
        EXPECT_EQ(record->files[0].state, BatchJournal::State::Done);
        EXPECT_EQ(record->files[1].state, BatchJournal::State::Waiting);

        auto resumed = BatchJournal::resume(id);
        // The entry written next must not be glued to the torn tail, or it would be unreadable too
        // and file 1 would stay Waiting.
        ASSERT_TRUE(resumed) << resumed.reason().toStdString();
        (*resumed)->ended(1, BatchJournal::State::Done, line(QStringLiteral("b")).output);
        // Lets the lock go, so that the next case can resume the same batch.
        resumed->reset();
        EXPECT_EQ(BatchJournal::read(id)->files[1].state, BatchJournal::State::Done);
    }
}

TEST_F(BatchJournalTest, ABatchIsResumedByOneProgramAtATimeAndNeverOnceFinished) {
    auto begun = BatchJournal::begin({line(QStringLiteral("a"))});
    ASSERT_TRUE(begun);
    const QString id = (*begun)->id();
    // Its own program holds it: nobody else resumes it, in this process or another.
    EXPECT_FALSE(BatchJournal::resume(id));
    // The child inherits the parent's memory and open files, and must still be refused. It leaves
    // through _exit, which runs no destructors, so the temporary folder stays for the parent.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(BatchJournal::resume(id) ? 1 : 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 means refused and 1 means resumed. A child killed by a signal fails here as
    // well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(BatchJournal::discard(id));

    begun->reset();
    auto first = BatchJournal::resume(id);
    ASSERT_TRUE(first);
    EXPECT_FALSE(BatchJournal::resume(id));
    (*first)->finish();
    // With the lock gone, the refusal that follows can only come from the batch being finished.
    first->reset();
    EXPECT_FALSE(BatchJournal::resume(id));
    // Ids are names in the batches' folder, never a path.
    for (const char* id : {"../x", "", "20260101-000000-000-abcd/../..", "-rf"})
        EXPECT_FALSE(BatchJournal::resume(QLatin1String(id))) << id;
}

TEST_F(BatchJournalTest, ListingDropsFinishedBatchesAfterThirtyDaysAndKeepsInterruptedOnes) {
    QStringList ids;
    for (int i = 0; i < 3; ++i) {
        auto begun = BatchJournal::begin({line(QStringLiteral("a"))});
        ASSERT_TRUE(begun);
        // Only the middle batch is left unfinished. Each journal closes at the end of its round,
        // so none is locked when listed.
        if (i != 1)
            (*begun)->finish();
        ids.append((*begun)->id());
    }
    // The first finished and the interrupted one are old; the last finished one is recent.
    const QDateTime old = QDateTime::currentDateTime().addDays(-31);
    // Age is judged by the journal's modification time, so moving it back 31 days puts both
    // batches past the limit.
    for (const QString& id : {ids[0], ids[1]}) {
        QFile file(journalPath(id));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QStringList listed;
    for (const BatchJournal::Record& record : BatchJournal::list())
        listed.append(record.id);
    // Both ids[0] and ids[1] are old, but only the finished one goes. Listing also deletes its
    // folder from disk, as the next check shows.
    EXPECT_EQ(listed, (QStringList{ids[1], ids[2]}));
    EXPECT_FALSE(QFileInfo::exists(BatchJournal::folder() + u'/' + ids[0]));

    EXPECT_TRUE(BatchJournal::discard(ids[1]));
    EXPECT_FALSE(QFileInfo::exists(BatchJournal::folder() + u'/' + ids[1]));
}

TEST_F(BatchJournalTest, AStateFolderOthersMayWriteIntoIsNotTrusted) {
    ASSERT_TRUE(QDir().mkpath(BatchJournal::folder()));
    // Set with chmod because the umask would take the write bits from a newly made folder.
    ASSERT_EQ(::chmod(QFile::encodeName(BatchJournal::folder()).constData(), 0777), 0);
    EXPECT_FALSE(BatchJournal::begin({line(QStringLiteral("a"))}));
    EXPECT_TRUE(BatchJournal::list().isEmpty());
    // A link in its place is not followed.
    QDir(BatchJournal::folder()).removeRecursively();
    // The target is the fixture's own private folder, which gives no other ground for refusal than
    // the link.
    ASSERT_TRUE(QFile::link(dir.path(), BatchJournal::folder()));
    EXPECT_FALSE(BatchJournal::begin({line(QStringLiteral("a"))}));
    // Removes the link and not what it points to, before TearDown clears the folder by name.
    QFile::remove(BatchJournal::folder());
}

TEST_F(BatchJournalTest, ABatchHeldInAnotherPidNamespaceIsNotResumedHere) {
    QString id;
    {
        auto begun = BatchJournal::begin({line(QStringLiteral("a"))});
        ASSERT_TRUE(begun);
        id = (*begun)->id();
    }
    // Two pipes keep the processes in step: the holder reports on ready once it has tried to
    // resume, then waits on release until the parent closes its end. Each side closes the ends it
    // does not use, since a read sees the end of a pipe only when no writer is left.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        // unshare moves only later children into the new namespace, not the caller, so a second
        // fork is needed. Exit code 3 tells the parent that the system refused.
        if (::unshare(CLONE_NEWPID) != 0)
            ::_exit(3);
        const pid_t inner = ::fork();
        // The process in between only waits and passes the holder's exit code on, or 4 if a signal
        // ended it.
        if (inner != 0) {
            int status = 0;
            ::waitpid(inner, &status, 0);
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
        }
        // Pid 1 of its namespace, as a program in a container is.
        auto held = BatchJournal::resume(id);
        const char answer = held && ::getpid() == 1 ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        char ignored = 0;
        (void)!::read(release[0], &ignored, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char answer = 0;
    // If the child ends without an answer, read gives 0 and told stays false.
    const bool told = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    // A failed EXPECT does not leave the test, so the holder is still released and waited for
    // below.
    if (told && answer == 'y') {
        EXPECT_FALSE(BatchJournal::resume(id));
    }
    ::close(release[1]);
    // The holder's read ended with the close above. Waiting before that close would block both
    // sides for good.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "this machine refuses a new pid namespace";
    ASSERT_TRUE(told && answer == 'y');
    // Its holder gone, the batch is free.
    EXPECT_TRUE(BatchJournal::resume(id));
}
