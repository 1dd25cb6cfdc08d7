/*
 * Checks how a folder, or a set of dropped items, becomes a flat list of media file paths, and how
 * those patterns come out of the open dialog's filters. A temporary directory is filled with empty
 * files, since the search goes by name, and results are compared as paths relative to it. Later
 * checks in the first test reuse the tree built at its start.
 */
#include "mainwindow/MediaFolder.h"

#include "mainwindow/FilterList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE returns from this helper only, so after a failure the caller's loop goes on with the
// next name.
void touch(const QString& path) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

QStringList relative(const QTemporaryDir& dir, const QStringList& paths) {
    QStringList result;
    for (const QString& p : paths)
        result.append(QDir(dir.path()).relativeFilePath(p));
    return result;
}

const QStringList kPatterns = {QStringLiteral("*.mp4"), QStringLiteral("*.avi"),
                               QStringLiteral("*.mp3")};

} // namespace

TEST(MediaFolder, FindsMediaFilesInSubfoldersSortedWithoutFollowingLinkedFolders) {
    QTemporaryDir dir;
    for (const char* name : {"b.mp4", "A.AVI", "notes.txt", "sub/c.mp3", "sub/deeper/a2.mp4",
                             "Sub2/x.avi", ".hidden/h.mp4", "sub/.h.mp4", "sub/no-ext"})
        touch(dir.filePath(QString::fromLatin1(name)));
    // A link back to the top would loop forever if followed; a linked file still counts.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("sub/loop"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("b.mp4")),
                            dir.filePath(QStringLiteral("sub/linked.mp4"))));
    const QStringList found = MediaFolder::mediaFilesIn(dir.path(), kPatterns);
    // The order ignores case: A.AVI comes before b.mp4, and sub/ before Sub2/ because the slash
    // sorts below the digit 2.
    EXPECT_EQ(relative(dir, found), (QStringList{"A.AVI", "b.mp4", "sub/c.mp3", "sub/deeper/a2.mp4",
                                                 "sub/linked.mp4", "Sub2/x.avi"}));

    EXPECT_TRUE(
        MediaFolder::mediaFilesIn(dir.filePath(QStringLiteral("nowhere")), kPatterns).isEmpty());
    EXPECT_TRUE(MediaFolder::mediaFilesIn(dir.path(), {}).isEmpty());

    // Dropped items keep their order; a dropped file is taken whatever its kind.
    const QStringList dropped = MediaFolder::expandDropped(
        {dir.filePath(QStringLiteral("notes.txt")), dir.filePath(QStringLiteral("Sub2")),
         dir.filePath(QStringLiteral("gone.mp4")), dir.filePath(QStringLiteral("b.mp4"))},
        kPatterns);
    // Sub2 is replaced in place by its one media file, and the missing gone.mp4 drops out.
    EXPECT_EQ(relative(dir, dropped), (QStringList{"notes.txt", "Sub2/x.avi", "b.mp4"}));
}

TEST(MediaFolder, TakesThePatternsOfTheOpenDialogsTypes) {
    // *.a stands in two entries yet comes out once, and the catch-all * is left out.
    EXPECT_EQ(filterPatterns({{QStringLiteral("All supported types"), {"*.a", "*.b"}},
                              {QStringLiteral("A (*.a)"), {"*.a"}},
                              {QStringLiteral("B (*.b)"), {"*.b"}},
                              {QStringLiteral("All files (*.*)"), {"*"}}}),
              (QStringList{"*.a", "*.b"}));
}
