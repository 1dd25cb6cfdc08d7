/*
 * Checks the life of transcript files: two made under the same name differ in path, vanish when
 * their objects go out of scope, and report an error with an empty path when their folder cannot
 * be made. It then checks the sweep of leftovers, for which a forked child makes a transcript and
 * exits without running destructors. The child sends the path back through a pipe, so the parent
 * knows which file must go while lookalikes and its own open transcript stay.
 */
#include "platform/TranscriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The id of a process of ours that has ended and been reaped.
qint64 endedProcessId() {
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished();
    // QProcess gives 0 when no program is running, and the number used then lies above the highest
    // id Linux hands out, 4194304.
    return done.processId() > 0 ? done.processId() : 999999999;
}

} // namespace

TEST(TranscriptFile, EachIsNewNamedForThisProcessAndRemovedAfterUse) {
    QTemporaryDir dir;
    const QString own = QString::number(QCoreApplication::applicationPid());
    QString first;
    {
        const TranscriptFile a(dir.path(), QStringLiteral("analyse"));
        const TranscriptFile b(dir.path(), QStringLiteral("analyse"));
        ASSERT_TRUE(a.created() && b.created());
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("/analyse-%1-[A-Za-z0-9]{6}\\.txt$").arg(own))
                        .match(a.path())
                        .hasMatch())
            << a.path().toStdString();
        EXPECT_EQ(QFileInfo(a.path()).size(), 0);
        first = a.path();
    }
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A folder removed meanwhile is made again; one that cannot be made is told.
    const TranscriptFile again(dir.filePath(QStringLiteral("gone/temp")), QStringLiteral("log"));
    EXPECT_TRUE(again.created());
    touch(dir.filePath(QStringLiteral("file")));
    const TranscriptFile blocked(dir.filePath(QStringLiteral("file/temp")), QStringLiteral("log"));
    EXPECT_FALSE(blocked.created());
    EXPECT_TRUE(blocked.path().isEmpty());
    EXPECT_FALSE(blocked.errorString().isEmpty());
}

TEST(TranscriptFile, OnlyTranscriptsThatEndedRunsLeftAreTakenLookalikesStay) {
    QTemporaryDir dir;
    // The lookalikes below carry an ended id in a matching name but are made by touch, so a sweep
    // that went by names alone would fail here.
    ASSERT_TRUE(prepareOwnFileRecords());
    const QString ended = QString::number(endedProcessId());
    const QStringList lookalikes{QStringLiteral("analyse-%1-Zz99zz.txt").arg(ended),
                                 QStringLiteral("log-%1-Zz99zz.txt").arg(ended),
                                 QStringLiteral("analyse.txt")};
    for (const QString& name : lookalikes)
        touch(dir.filePath(name));
    // A run killed while its transcript exists.
    int made[2];
    ASSERT_EQ(::pipe(made), 0);
    const pid_t child = ::fork();
    // _exit skips destructors, so the transcript stays on disk and the child's copy of dir does
    // not delete the folder the parent still uses.
    if (child == 0) {
        const TranscriptFile transcript(dir.path(), QStringLiteral("log"));
        const QByteArray path = transcript.path().toUtf8() + '\n';
        (void)!::write(made[1], path.constData(), static_cast<size_t>(path.size()));
        ::_exit(0);
    }
    ::close(made[1]);
    QFile pipe;
    ASSERT_TRUE(pipe.open(made[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    // The read waits for the child's line. Reaping the child afterwards matters because an
    // unreaped process still holds its id and can pass for a running one.
    const QString left = QString::fromUtf8(pipe.readLine()).trimmed();
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(QFile::exists(left)) << left.toStdString();
    const TranscriptFile running(dir.path(), QStringLiteral("analyse"));

    removeOwnLeftovers();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(running.path()));
    for (const QString& name : lookalikes)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}
