#include "platform/TranscriptFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST(TranscriptFile, StartUpClearsOnlyTranscriptsOfEndedProcesses) {
    QTemporaryDir dir;
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    const QString alive = QString::number(running.processId());
    const QString ended = QString::number(endedProcessId());
    const QString own = QString::number(QCoreApplication::applicationPid());
    const struct {
        QString name;
        bool kept;
    } files[] = {
        {QStringLiteral("analyse-%1-Ab12Cd.txt").arg(alive), true},
        {QStringLiteral("log-%1-Ab12Cd.txt").arg(alive), true},
        {QStringLiteral("analyse-%1-Zz99zz.txt").arg(ended), false},
        {QStringLiteral("log-%1-Zz99zz.txt").arg(ended), false},
        {QStringLiteral("analyse-%1-Qq11qq.txt").arg(own), false}, // left by an earlier holder
        {QStringLiteral("analyse.txt"), true},
        {QStringLiteral("notes-%1.txt").arg(ended), true},
        {QStringLiteral("analyse-%1-Zz99zz.txt.keep").arg(ended), true},
    };
    for (const auto& f : files)
        touch(dir.filePath(f.name));
    clearStaleTranscripts(dir.path());
    for (const auto& f : files)
        EXPECT_EQ(QFile::exists(dir.filePath(f.name)), f.kept) << f.name.toStdString();
    running.kill();
    running.waitForFinished();
}
