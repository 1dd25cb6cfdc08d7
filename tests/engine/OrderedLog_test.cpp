/*
 * Checks that a log shared by files converting side by side reads as if they had run one after
 * another. Files are announced with fileShown in list order; the first of them owns the log, and
 * what the others say is held until their turn. Each test writes into a temporary folder and reads
 * log.txt back after finish.
 */
#include "engine/OrderedLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The log's records without their time stamps.
QStringList records(const QString& folder) {
    QFile file(folder + QStringLiteral("/log.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Takes off a leading group in parentheses with the blank after it, so "(time) 0 a" compares
    // as "0 a".
    static const QRegularExpression stamp(QStringLiteral(R"(^\([^)]*\) )"));
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            lines.append(QString::fromUtf8(line).remove(stamp).trimmed());
    return lines;
}

} // namespace

// Three files at once; whatever order they say things and end in, each file's records come
// together, in list order.
TEST(OrderedLog, KeepsEachFilesRecordsTogetherInListOrder) {
    const struct {
        const char* what;
        QList<qsizetype> endOrder;
    } cases[] = {
        {"in order", {0, 1, 2}},
        {"last first", {2, 1, 0}},
        {"middle first", {1, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the records of one end order out of the next.
        QTemporaryDir dir;
        OrderedLog log;
        log.start(dir.path(), BatchInputs());
        for (qsizetype file : {0, 1, 2})
            log.fileShown(file);
        EXPECT_TRUE(log.owns(0));
        EXPECT_FALSE(log.owns(1));
        // Interleaved, as encoders running together would say it.
        for (const char* step : {"a", "b"})
            for (qsizetype file : {2, 1, 0}) {
                EXPECT_TRUE(
                    log.record(file, QStringLiteral("%1 %2").arg(file).arg(QLatin1String(step))));
                // output takes raw bytes with their own line end, record a text without one; both
                // must land on separate lines in the order given.
                log.output(
                    file,
                    QStringLiteral("%1 out %2\n").arg(file).arg(QLatin1String(step)).toUtf8());
            }
        // With the order 2, 1, 0 two files end before file 0, yet their records must still come
        // after its own.
        for (qsizetype file : c.endOrder) {
            log.flushFor(file);
            log.fileEnded(file);
        }
        log.finish();
        EXPECT_EQ(records(dir.path()),
                  QStringList({"0 a", "0 out a", "0 b", "0 out b", "1 a", "1 out a", "1 b",
                               "1 out b", "2 a", "2 out a", "2 b", "2 out b"}));
    }
}

TEST(OrderedLog, AFileDroppedBeforeItsTurnLeavesNothingAndNoFileShownWritesAtOnce) {
    QTemporaryDir dir;
    OrderedLog log;
    log.start(dir.path(), BatchInputs());
    EXPECT_TRUE(log.owns(5)); // nothing shown: nothing else writes
    log.fileShown(0);
    log.fileShown(1);
    // File 0 still has its turn, so this record is accepted but held, and dropping file 1 discards
    // it.
    EXPECT_TRUE(log.record(1, QStringLiteral("ahead")));
    log.fileDropped(1);
    EXPECT_TRUE(log.record(0, QStringLiteral("first")));
    log.fileEnded(0);
    log.finish();
    EXPECT_EQ(records(dir.path()), QStringList{QStringLiteral("first")});
}
