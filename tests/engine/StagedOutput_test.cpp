/*
 * Follows a staged output through its life: it is created hidden beside the final file, then
 * either moved to its final name or removed with its object. The tests work on real files in
 * temporary folders and check what remains on disk after each step. They cover awkward names,
 * links at the destination, files left by a process that ended without cleaning up, and a foreign
 * file put under the staged name. Where leftovers are concerned, the records of own files are
 * prepared before anything is staged.
 */
#include "engine/StagedOutput.h"
#include "platform/OwnFileRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Creates the file or replaces its whole content; the bytes are on disk when the function returns,
// as the QFile closes there.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The id of a process that has ended (and been reaped).
qint64 endedProcessId() {
    // The child exits at once through _exit, which runs none of the exit handlers inherited from
    // the test.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

TEST(StagedOutput, IsAHiddenFileBesideTheOutputWithItsExtensionGoneWithTheObject) {
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("my clip(new).mp4"));
    QString staged;
    {
        // The inner block ends the object's life, so that the check after it sees what the
        // destructor did.
        const StagedOutput file(output);
        staged = file.path();
        ASSERT_FALSE(staged.isEmpty()) << file.error().toStdString();
        const QFileInfo info(staged);
        EXPECT_EQ(info.absolutePath(), QFileInfo(output).absolutePath());
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral(".my clip(new).mp4~")));
        // The extension is kept at the very end, after the part that makes the name unique.
        EXPECT_EQ(info.suffix(), QStringLiteral("mp4"));
        EXPECT_TRUE(info.isFile());
        // Staging must not create the output itself.
        EXPECT_FALSE(QFileInfo::exists(output));
    }
    EXPECT_FALSE(QFileInfo::exists(staged));
    // A name too long to take more still gives a staged name that fits.
    const QString longOutput = dir.filePath(QString(240, u'é') + QStringLiteral(".mkv"));
    // The 240 letters take 480 bytes in UTF-8, beyond the 255 that common Linux file systems allow
    // for a name.
    const StagedOutput longFile(longOutput);
    EXPECT_FALSE(longFile.path().isEmpty()) << longFile.error().toStdString();
    EXPECT_TRUE(longFile.path().endsWith(QStringLiteral(".mkv")));
    // No folder: nothing staged, and the reason.
    const StagedOutput nowhere(dir.filePath(QStringLiteral("missing/clip.mp4")));
    EXPECT_TRUE(nowhere.path().isEmpty());
    EXPECT_FALSE(nowhere.error().isEmpty());
}

// Runs each of the two replace modes against a link, a dangling link and a plain file, six
// combinations in all.
TEST(StagedOutput, MovingReplacesOnlyWhenAskedAndALinkItselfNeverItsTarget) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.txt"));
    write(target, "precious");
    const struct {
        const char* what;
        bool replace;
        RenameResult result;
    } cases[] = {
        {"link kept", false, RenameResult::Taken},
        {"link replaced", true, RenameResult::Done},
    };
    for (const auto& c : cases) {
        for (const char* kind : {"link", "dangling link", "file"}) {
            const QString output = dir.filePath(QStringLiteral("out.mp4"));
            // Removes what the previous round left; for a link this deletes the link and not its
            // target.
            QFile::remove(output);
            const QString kindName = QString::fromLatin1(kind);
            if (kindName == QStringLiteral("file"))
                write(output, "earlier");
            else
                ASSERT_TRUE(QFile::link(kindName == QStringLiteral("link")
                                            ? target
                                            : dir.filePath(QStringLiteral("nothing.txt")),
                                        output));
            StagedOutput staged(output);
            write(staged.path(), "converted");
            // Kept from before the move, to check afterwards that nothing stays under the staged
            // name.
            const QString stagedPath = staged.path();
            QString error;
            // A dangling link also counts as taken, although a check that follows links would find
            // no file there.
            EXPECT_EQ(staged.moveTo(output, c.replace, &error), c.result) << c.what << kind;
            EXPECT_EQ(contentOf(target), "precious") << c.what << kind;
            // Writing through the dangling link would have created this file.
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nothing.txt"))));
            if (c.replace) {
                EXPECT_FALSE(QFileInfo(output).isSymLink()) << c.what << kind;
                EXPECT_EQ(contentOf(output), "converted") << c.what << kind;
                EXPECT_FALSE(QFileInfo::exists(stagedPath)) << c.what << kind;
            } else {
                // A refused move leaves the entry as it was, link or file.
                EXPECT_EQ(QFileInfo(output).isSymLink(), kindName != QStringLiteral("file"));
            }
        }
    }
}

// Compares four files after a cleanup: one staged by an ended child, one still in use, one moved
// into place and one that merely has a matching name.
TEST(StagedOutput, OnlyAFileThatAKilledRunStagedIsALeftover) {
    QTemporaryDir dir;
    ASSERT_TRUE(prepareOwnFileRecords());
    const QString output = dir.filePath(QStringLiteral("clip.mp4"));
    // A user's hidden backup that looks like a staged file of an ended run.
    const QString lookalike = dir.filePath(StagedOutput::nameFor(
        QStringLiteral("clip.mp4"), endedProcessId(), QStringLiteral("AbCd1234")));
    // Written directly and not by StagedOutput, so nothing but its name suggests a staged file.
    write(lookalike, "backup");
    // The child reports its staged path through this pipe, as the parent cannot work out the name
    // itself.
    int made[2];
    ASSERT_EQ(::pipe(made), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const StagedOutput staged(output);
        // The newline ends the line that the parent reads.
        const QByteArray path = staged.path().toUtf8() + '\n';
        (void)!::write(made[1], path.constData(), static_cast<size_t>(path.size()));
        ::_exit(0); // killed mid-file: the object never goes
    }
    ::close(made[1]);
    // The parent's write end is closed first; otherwise the read would never see the end of the
    // pipe if the child wrote nothing.
    QFile pipe;
    ASSERT_TRUE(pipe.open(made[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    const QString left = QString::fromUtf8(pipe.readLine()).trimmed();
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(QFileInfo::exists(left)) << left.toStdString();
    // Staged by this live process and still held, so the cleanup has to spare it.
    const StagedOutput running(output);
    StagedOutput placed(dir.filePath(QStringLiteral("other.mp4")));
    QString error;
    ASSERT_EQ(placed.moveTo(dir.filePath(QStringLiteral("other.mp4")), false, &error),
              RenameResult::Done);

    // The child has been reaped by now, so the run that staged its file has ended.
    removeOwnLeftovers();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(running.path()));
    EXPECT_EQ(contentOf(lookalike), "backup");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("other.mp4"))));
}

// Having the right path is not enough: the file there must still be the one that was staged.
TEST(StagedOutput, AFilePutUnderItsNameMeanwhileIsNeitherMovedIntoPlaceNorRemoved) {
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("clip.mp4"));
    const QString users = dir.filePath(QStringLiteral("users.mp4"));
    write(users, "user's");
    QString stagedPath;
    {
        StagedOutput staged(output);
        stagedPath = staged.path();
        ASSERT_TRUE(QFile::remove(stagedPath));
        // The staged file is gone and another one now has exactly its name.
        ASSERT_TRUE(QFile::rename(users, stagedPath));
        QString error;
        // Fails even though replacing is allowed and the output's name is free.
        EXPECT_EQ(staged.moveTo(output, true, &error), RenameResult::Failed);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(output));
    }
    // Read after the object is gone, so its destructor has left the user's file alone too.
    EXPECT_EQ(contentOf(stagedPath), "user's");
}
