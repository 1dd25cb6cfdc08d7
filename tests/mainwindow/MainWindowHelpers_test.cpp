/*
 * Checks the small helpers around the main window: deleting files, trimming folder paths, opening
 * files and addresses, and building the file dialog's filter list. The deletion tests work on real
 * files in temporary folders and, where permissions matter, give up root's rights in a child
 * process. Opening goes through a scripted desktop that records the addresses, so nothing is
 * really opened. The filter tests compare whole lists, since the order of the entries is part of
 * what the user sees.
 */
#include "base/FileHelpers.h"
#include "mainwindow/FilterList.h"
#include "mainwindow/ShellOpen.h"
#include "support/ScriptedDesktop.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

TEST(DeleteFile, RemovesReadOnlyFilesAndIgnoresMissingOnes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"log.txt"_s);
    // Nothing has been created yet, and a file that is already gone counts as deleted.
    EXPECT_TRUE(FileHelpers::deleteFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner);
    EXPECT_TRUE(FileHelpers::deleteFile(path));
    EXPECT_FALSE(QFile::exists(path));
}

// Whether deleteFile(path) reports a failure when run as a user without privileges: as
// nobody in a child process when the tests run as root (who may delete anything), otherwise
// here as the tests' own user.
bool refusedUnprivileged(const QString& path) {
    // Turned round on purpose: true means the deletion was refused, which is what the caller hopes
    // for.
    const auto tryDelete = [&path] { return !FileHelpers::deleteFile(path).ok(); };
    if (::geteuid() != 0)
        return tryDelete();
    // The change of user cannot be taken back, so it happens in a child and the tests go on as
    // root.
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The order matters: once the user is changed, the process may no longer change its
        // groups. The child leaves with _exit, so it runs none of the parent's exit handlers and
        // does not return into the test run. Code 2 means the rights could not be dropped, 0 a
        // refused deletion and 1 a deletion that went through.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(tryDelete() ? 0 : 1);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated. The loop is skipped if the
    // fork failed.
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A failed fork, a crashed child and exit code 2 all give false, so a broken setup is not
    // taken for a refusal.
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DeleteFile, ReportsAFileThatCannotBeDeleted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"locked.txt"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder the user may read but not write: its files cannot be removed.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Deleting a file needs write permission on its folder, not on the file. The rights for others
    // let the unprivileged child reach the file when root owns the folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readOnly));
    EXPECT_TRUE(refusedUnprivileged(path));
    EXPECT_TRUE(QFile::exists(path));
    // Write permission has to come back, or the temporary folder could not remove its own contents
    // at the end.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(FolderPaths, TrailingSlashRuleKeepsTheRoot) {
    EXPECT_EQ(FileHelpers::withoutTrailingSlash(u"/videos/"_s), u"/videos"_s);
    EXPECT_EQ(FileHelpers::withoutTrailingSlash(u"/"_s), u"/"_s);
    EXPECT_EQ(FileHelpers::withoutTrailingSlash(u"/a"_s), u"/a"_s);
}

TEST(ShellOpen, BareNamesOpenInTheProgramFolderOtherTargetsPassUnchanged) {
    const QString program = u"/opt/quorvane/"_s;
    // Stands in for the real desktop during this test: it keeps each address and answers with
    // openUrlResult.
    ScriptedDesktop seam;
    EXPECT_TRUE(ShellOpen::shellOpen(u"help.html"_s, program));
    EXPECT_TRUE(ShellOpen::shellOpen(u"https://www.quorvane.org/"_s, program));
    EXPECT_TRUE(ShellOpen::shellOpen(u"/home/u/My Videos"_s, program));
    // ASSERT, because the lines below read three entries by index.
    ASSERT_EQ(seam.openedUrls.size(), 3);
    EXPECT_EQ(seam.openedUrls.at(0), QUrl::fromLocalFile(u"/opt/quorvane/help.html"_s));
    EXPECT_EQ(seam.openedUrls.at(1), QUrl(u"https://www.quorvane.org/"_s));
    EXPECT_EQ(seam.openedUrls.at(2), QUrl::fromLocalFile(u"/home/u/My Videos"_s));
    // A desktop that cannot open the address must be reported to the caller, not swallowed.
    seam.openUrlResult = false;
    EXPECT_FALSE(ShellOpen::shellOpen(u"https://www.quorvane.org/"_s, program));
}

TEST(FilterList, SortsByCodeUnitsAndListsTheDialogsEntries) {
    const QList<FileDialogFilter> entries = videoFileFilter();
    // The classic types come first; today's kinds of input follow them before "All files".
    ASSERT_EQ(entries.size(), 1 + 18 + 5 + 1);
    EXPECT_EQ(entries.first().text, u"All supported types"_s);
    QStringList order;
    // Cuts each text at " (", so "3GPP files (*.3gp;*.3g2)" is compared as "3GPP files".
    for (int i = 1; i < 1 + 18; ++i)
        order.append(entries.at(i).text.section(u" ("_s, 0, 0));
    // In code units a blank (0x20) comes before a hyphen (0x2D), so "MPEG video" stands directly
    // before "MPEG-2". Likewise capitals come before small letters, which puts "MPEG-4" before
    // "Matroska" and "NUT" before "Nullsoft". A sort by the user's language could give another
    // order.
    EXPECT_EQ(order.indexOf(u"MPEG video files"_s) + 1,
              order.indexOf(u"MPEG-2 Transport Stream files"_s));
    EXPECT_LT(order.indexOf(u"MPEG-4 files"_s), order.indexOf(u"Matroska files"_s));
    EXPECT_LT(order.indexOf(u"NUT files"_s), order.indexOf(u"Nullsoft Video files"_s));
    EXPECT_EQ(entries.at(1), (FileDialogFilter{u"3GPP files (*.3gp;*.3g2)"_s, {"*.3gp", "*.3g2"}}));
    EXPECT_EQ(entries.last(), (FileDialogFilter{u"All files (*.*)"_s, {"*"}}));
    QList<QStringList> more;
    // Entries 19 to 23: after the first entry and the 18 classic ones, and before "All files".
    for (int i = 1 + 18; i < entries.size() - 1; ++i)
        more.append(entries.at(i).patterns);
    EXPECT_EQ(more, (QList<QStringList>{{"*.mp3", "*.m4a", "*.ogg", "*.opus", "*.flac", "*.wav"},
                                        {"*.webm"},
                                        {"*.mts", "*.m2ts"},
                                        {"*.vob"},
                                        {"*.ogv"}}));
    // The entry the dialog opens on lists every type of every later entry, each once: the
    // classic ones in the sorted order, today's after them.
    QStringList everyType;
    // Collects the patterns in the order they are first met, leaving out the first entry and "All
    // files", whose "*" would match everything.
    for (int i = 1; i < entries.size() - 1; ++i)
        for (const QString& pattern : entries.at(i).patterns)
            if (!everyType.contains(pattern))
                everyType.append(pattern);
    EXPECT_EQ(entries.first().patterns, everyType);
    EXPECT_EQ(entries.first().patterns.mid(0, 3), (QStringList{"*.3gp", "*.3g2", "*.avi"}));
    EXPECT_EQ(entries.first().patterns.last(), u"*.ogv"_s);
}

TEST(FilterList, MoreTypesJoinTheFirstEntryOnce) {
    const QList<FileDialogFilter> base{{u"All supported types"_s, {"*.a", "*.b"}},
                                       {u"A (*.a)"_s, {"*.a"}},
                                       {u"B (*.b)"_s, {"*.b"}},
                                       {u"All files (*.*)"_s, {"*"}}};
    // "*.a" is already in the first entry, so of "*.c;*.a" only "*.c" joins it, while the new
    // entry C keeps both. The new entries go in before "All files", which stays last.
    EXPECT_EQ(withMoreTypes(base, {{u"C"_s, u"*.c;*.a"_s}, {u"D"_s, u"*.d"_s}}),
              (QList<FileDialogFilter>{{u"All supported types"_s, {"*.a", "*.b", "*.c", "*.d"}},
                                       {u"A (*.a)"_s, {"*.a"}},
                                       {u"B (*.b)"_s, {"*.b"}},
                                       {u"C (*.c;*.a)"_s, {"*.c", "*.a"}},
                                       {u"D (*.d)"_s, {"*.d"}},
                                       {u"All files (*.*)"_s, {"*"}}}));
    EXPECT_EQ(withMoreTypes(base, {}), base);
    // A list of another form is left alone rather than cut.
    const QList<FileDialogFilter> other{{u"A"_s, {"*.a"}}};
    EXPECT_EQ(withMoreTypes(other, {{u"C"_s, u"*.c"_s}}), other);
}

TEST(FilterList, SingleAndRepeatedEntries) {
    FilterList one;
    one.addType(u"AVI files"_s, u"*.avi"_s);
    EXPECT_EQ(one.dialogFilters(), (QList<FileDialogFilter>{{u"All supported types"_s, {"*.avi"}},
                                                            {u"AVI files (*.avi)"_s, {"*.avi"}},
                                                            {u"All files (*.*)"_s, {"*"}}}));
    FilterList twice;
    twice.addType(u"b"_s, u"*.b"_s);
    twice.addType(u"a"_s, u"*.a"_s);
    twice.addType(u"b"_s, u"*.b"_s);
    // A type added twice is kept twice, both as an entry and in the first entry's patterns; only
    // the order changes, from b, a, b to a, b, b.
    EXPECT_EQ(twice.dialogFilters(),
              (QList<FileDialogFilter>{{u"All supported types"_s, {"*.a", "*.b", "*.b"}},
                                       {u"a (*.a)"_s, {"*.a"}},
                                       {u"b (*.b)"_s, {"*.b"}},
                                       {u"b (*.b)"_s, {"*.b"}},
                                       {u"All files (*.*)"_s, {"*"}}}));
}

TEST(DeleteFile, ALinkGoesItselfItsTargetUntouched) {
    QTemporaryDir dir;
    const QString target = dir.filePath(u"target.txt"_s);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    // A read-only target shows whether deletion touches permissions through the link, since
    // changing a link's permissions changes those of the file it points to.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    const QFileDevice::Permissions before = QFile::permissions(target);
    // The second link points to nothing, so a check that follows links would take it for a missing
    // file and leave it in place.
    for (const QString& pointsTo : {target, dir.filePath(u"nothing.txt"_s)}) {
        const QString link = dir.filePath(u"log.txt"_s);
        ASSERT_TRUE(QFile::link(pointsTo, link));
        EXPECT_TRUE(FileHelpers::deleteFile(link));
        // Asks about the link itself; exists() follows links and would be false for the dangling
        // one even if it were still there.
        EXPECT_FALSE(QFileInfo(link).isSymLink());
    }
    EXPECT_EQ(QFile::permissions(target), before);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}
