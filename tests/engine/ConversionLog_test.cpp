/*
 * Writes, opens and clears log.txt in temporary folders and reads the bytes back directly from
 * disk. A record is a time stamp in parentheses, a blank, the given bytes and a line feed. Single
 * records go through writeLog, while a LogFile keeps the file open between records and can gather
 * encoder output before writing it. The later tests check which files the log code accepts as its
 * own, and that it leaves others untouched while still reporting success.
 */
#include "engine/ConversionLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that is missing or cannot be opened gives the same empty array as an empty file, so tests
// that must tell them apart ask for existence separately.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ConversionLog, AppendsTimeStampedRecordsKeepingEncoderBytes) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    EXPECT_TRUE(ConversionLog::writeLog(folder, QStringLiteral(" -i \"/in/Ünï.avi\"")));
    // The last bytes are not valid UTF-8 and would change on a detour through QString. The length
    // counts 10 bytes up to the carriage return, 10 for the time with its blank, and 3 more.
    const QByteArray raw("frame=  1\rtime=0.04 \xff\xfe\n", 23);
    EXPECT_TRUE(ConversionLog::writeLog(folder, raw));

    const QByteArray log = readAll(folder + QStringLiteral("/log.txt"));
    const QList<QByteArray> records = log.split('\n');
    // "(stamp)  -i ..." : the argument text's own blank makes two blanks.
    const QRegularExpression first(QStringLiteral(R"(^\([^)]+\)  -i "/in/Ünï\.avi"$)"));
    EXPECT_TRUE(first.match(QString::fromUtf8(records.at(0))).hasMatch()) << log.toStdString();
    const qsizetype second = log.indexOf('\n') + 1;
    const qsizetype close = log.indexOf(") ", second);
    // The chunk's own line feed stays and the record adds another, so the comparison takes the
    // rest of the file and not one of the split lines.
    EXPECT_EQ(log.mid(close + 2), raw + '\n');
}

TEST(ConversionLog, TimeStampIsShortDateAndLongTimeDateAloneAtMidnight) {
    const QLocale locale = QLocale::system();
    const QDate day(2024, 3, 9);
    // A time of exactly 00:00:00 is left out of the stamp. The expected texts come from the system
    // locale, so the test holds under different regional settings.
    EXPECT_EQ(ConversionLog::timeStamp(QDateTime(day, QTime(0, 0, 0))),
              locale.toString(day, QLocale::ShortFormat));
    EXPECT_EQ(ConversionLog::timeStamp(QDateTime(day, QTime(13, 5, 7))),
              locale.toString(day, QLocale::ShortFormat) + u' ' +
                  locale.toString(QTime(13, 5, 7), QLocale::LongFormat));
}

TEST(ConversionLog, ClearDeletesEvenAReadOnlyLogAndIgnoresAMissingOne) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    EXPECT_TRUE(ConversionLog::clearLog(dir.path()));
    EXPECT_TRUE(ConversionLog::writeLog(dir.path(), QStringLiteral("x")));
    // Removing a file needs write permission on its folder, not on the file itself, so a read-only
    // log can still be deleted.
    QFile::setPermissions(log, QFileDevice::ReadOwner);
    EXPECT_TRUE(ConversionLog::clearLog(dir.path()));
    EXPECT_FALSE(QFile::exists(log));
}

TEST(ConversionLog, AnUnwritableLogFailsWithTheReason) {
    QTemporaryDir dir;
    // The folder is not created on the way; a missing one is a failure that carries its reason.
    const Outcome written = ConversionLog::writeLog(dir.filePath(QStringLiteral("missing folder")),
                                                    QStringLiteral("x"));
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.reason().startsWith(QStringLiteral("Path/File access error: ")))
        << written.reason().toStdString();
}

TEST(ConversionLog, ALogFileKeptOpenWritesEachRecordAtOnceAndFollowsTheFolder) {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    QDir().mkpath(first);
    QDir().mkpath(second);
    ConversionLog::LogFile log;
    EXPECT_TRUE(log.write(first, QStringLiteral(" -i x")));
    EXPECT_TRUE(log.write(first, QByteArray("frame=  1\r")));
    // Readable while the file is still open.
    const QByteArray text = readAll(first + QStringLiteral("/log.txt"));
    // Each record adds one line feed, so their number is the number of records. The chunk ends in
    // a carriage return, which together with that line feed gives the "\r\n" checked next.
    EXPECT_EQ(text.count('\n'), 2) << text.toStdString();
    EXPECT_TRUE(text.endsWith(") frame=  1\r\n")) << text.toStdString();

    // A different folder makes the same object switch files; the log in the first folder must stay
    // as it was.
    EXPECT_TRUE(log.write(second, QByteArray("other")));
    EXPECT_TRUE(readAll(second + QStringLiteral("/log.txt")).endsWith(") other\n"));
    EXPECT_EQ(readAll(first + QStringLiteral("/log.txt")), text);
    EXPECT_FALSE(log.write(dir.filePath(QStringLiteral("missing")), QByteArray("x")));
    // After a failure the next record opens the log again.
    EXPECT_TRUE(log.write(first, QByteArray("again")));
    EXPECT_TRUE(readAll(first + QStringLiteral("/log.txt")).endsWith(") again\n"));
}

TEST(ConversionLog, EncoderOutputGathersUntilTheNextPassOfTheEventLoop) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    {
        ConversionLog::LogFile file;
        EXPECT_TRUE(file.writeSoon(dir.path(), QByteArray("frame=  1\r")));
        EXPECT_TRUE(file.writeSoon(dir.path(), QByteArray("frame=  2\r")));
        // Both calls have succeeded, yet nothing is on disk: true from writeSoon does not mean
        // that the record has been written.
        EXPECT_EQ(readAll(log), QByteArray());
        QCoreApplication::processEvents();
        EXPECT_EQ(readAll(log).count('\n'), 2);

        // A flood is written out as it gathers, the rest when the log is closed.
        const QByteArray piece(256, 'x');
        // The event loop does not run during these 1000 pieces, 256000 bytes before stamps, so
        // whatever reaches the disk was written because of its amount.
        for (int k = 0; k < 1000; ++k)
            EXPECT_TRUE(file.writeSoon(dir.path(), piece));
        // The 2 are the records from before. More than 200 of the 1000 must be on disk, which
        // leaves room for a remainder still being gathered.
        EXPECT_GT(readAll(log).count('\n'), 2 + 200);
        EXPECT_TRUE(file.writeSoon(dir.path(), QByteArray("last")));
    }
    const QByteArray text = readAll(log);
    // Closing the log must lose nothing: 2 early records, 1000 pieces and the last one.
    EXPECT_EQ(text.count('\n'), 2 + 1000 + 1);
    EXPECT_TRUE(text.endsWith(") last\n"));
    // A folder that does not exist is reported by the call itself, not by a later write.
    EXPECT_FALSE(ConversionLog::LogFile().writeSoon(dir.filePath(QStringLiteral("missing")), "x"));
}

TEST(ConversionLog, WritesAndDeletesOnlyItsOwnPlainFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("out"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(folder);
    QDir().mkpath(elsewhere);
    const QString log = folder + QStringLiteral("/log.txt");
    const QString victim = elsewhere + QStringLiteral("/victim.txt");
    const QString input = elsewhere + QStringLiteral("/input.avi");
    auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Each case puts something at the log's path that the log code must not take for its own. The
    // link cases lead to a file elsewhere, which a careless write would change.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a link to another file", [&] { QFile::link(victim, log); }},
        {"a dangling link", [&] { QFile::remove(victim), QFile::link(victim, log); }},
        {"a hard link of an input",
         [&] { ::link(QFile::encodeName(input).constData(), QFile::encodeName(log).constData()); }},
        {"an input itself", [&] { writeFile(log, "video"); }},
        {"a folder", [&] { QDir().mkdir(log); }},
        {"a pipe nobody reads", [&] { ::mkfifo(QFile::encodeName(log).constData(), 0600); }},
        {"a user's own log", [&] { writeFile(log, "2024-03-09 backup done\n"); }},
        {"a user's log of records without CR LF", [&] { writeFile(log, "(9 March) done\n"); }},
        {"a user's record with a time alone", [&] { writeFile(log, "(10:00) coffee\n"); }},
        {"a user's note that starts like a record", [&] { writeFile(log, "(note) x"); }},
    };
    for (const auto& c : cases) {
        // Both files are written anew for each case, because the case with the dangling link
        // removes the victim.
        writeFile(victim, "victim");
        writeFile(input, "video");
        c.make();
        const BatchInputs inputs(QStringList{input, log});
        // Never opened here when it is a pipe: that would wait for a writer.
        const auto content = [&log] {
            // isFile() follows links, so a link has to be ruled out separately. Links, folders and
            // pipes all count as empty content here.
            const QFileInfo info(log);
            return info.isFile() && !info.isSymLink() ? readAll(log) : QByteArray();
        };
        const QByteArray before = content();
        // Left as it is, and said why; no record goes anywhere.
        QString notOwn;
        const ConversionLog::OpenedLog opened = ConversionLog::openLog(folder, inputs, &notOwn);
        // There are three results to tell apart: a failure, a success with an open file and, as
        // expected here, a success without one.
        EXPECT_TRUE(opened && !*opened) << c.what;
        EXPECT_TRUE(notOwn.contains(log)) << c.what << notOwn.toStdString();
        EXPECT_EQ(ConversionLog::notOwnLog(folder, inputs), notOwn) << c.what;
        // Reports success although no record is written, so a foreign file at this path does not
        // count as a write error.
        EXPECT_TRUE(ConversionLog::writeLog(folder, QStringLiteral("x"), inputs)) << c.what;
        EXPECT_EQ(content(), before) << c.what;
        EXPECT_EQ(readAll(input), "video") << c.what;
        // The victim is absent after the dangling link. A write that followed the link would
        // create it with other content and be noticed.
        EXPECT_TRUE(!QFileInfo::exists(victim) || readAll(victim) == "victim") << c.what;
        // Clean-up leaves it too.
        EXPECT_TRUE(ConversionLog::clearLog(folder, inputs));
        // exists() follows links and is false for a dangling one, so the link itself is asked for
        // as well.
        EXPECT_TRUE(QFileInfo::exists(log) || QFileInfo(log).isSymLink()) << c.what;
        // The path must be free for the next case, since making a link, a folder or a pipe fails
        // where something already stands. A folder needs rmdir.
        if (QFileInfo(log).isDir() && !QFileInfo(log).isSymLink())
            QDir().rmdir(log);
        else
            QFile::remove(log);
    }
}

// Logs written before (lines ended by CR LF) and now (LF) are the program's own and go on.
TEST(ConversionLog, AppendsToItsLogsOfEarlierAndThisVersion) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    const QLocale locale = QLocale::system();
    const QDateTime when(QDate(2024, 3, 9), QTime(13, 5, 7));
    // The stamps differ in their order, separators and clock, and one holds a date alone. A log
    // must be recognised even if it was written under other regional settings than the present
    // ones.
    const QByteArray written[] = {
        "(1/2/24 10:00:00 AM)  -i \"old record.avi\"\r\n",
        "(" + ConversionLog::timeStamp(when).toUtf8() + ")  -i \"a.avi\"\n",
        "(" + locale.toString(when.date(), QLocale::ShortFormat).toUtf8() + ") x\n",
        "(16.12.2026 09:56:31) x\n",
        "(2026-12-16 09:56:31) x\n",
    };
    for (const QByteArray& before : written) {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
        file.close();
        EXPECT_EQ(ConversionLog::notOwnLog(dir.path(), BatchInputs()), QString()) << before.data();
        EXPECT_TRUE(ConversionLog::writeLog(dir.path(), QStringLiteral("next")));
        // The old bytes must stay exactly as they were, CR LF included, with the new record behind
        // them.
        EXPECT_TRUE(readAll(log).startsWith(before)) << before.data();
        EXPECT_TRUE(readAll(log).endsWith(") next\n")) << before.data();
    }
}

TEST(ConversionLog, ACleanUpNeverDeletesTheLogWhileACopyWritesIt) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    {
        ConversionLog::LogFile writing; // another copy's batch, holding the log open
        EXPECT_TRUE(writing.write(dir.path(), QStringLiteral(" -i \"a.avi\"")));
        // Counts as success although the log stays, because it is still held open for writing.
        EXPECT_TRUE(ConversionLog::clearLog(dir.path()));
        EXPECT_TRUE(writing.write(dir.path(), QStringLiteral(" -i \"b.avi\"")));
        // Shows that the second record reached the file under this name. Had the log been deleted
        // in between, the record would have gone to a file without a name.
        EXPECT_EQ(readAll(log).count('\n'), 2);
        EXPECT_EQ(ConversionLog::notOwnLog(dir.path(), BatchInputs()), QString());
    }
    // The writer has been destroyed at the end of its block, so the same call now removes the log.
    EXPECT_TRUE(ConversionLog::clearLog(dir.path()));
    EXPECT_FALSE(QFile::exists(log));
}
