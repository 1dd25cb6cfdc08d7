/*
 * Checks the two path helpers for files picked by the user: one cuts a path down to its folder,
 * the other puts a selection in order and drops empty entries.
 */
#include "mainwindow/ChosenFiles.h"

#include <gtest/gtest.h>

TEST(ChosenFiles, ParentFolderKeepsTheRootWhole) {
    EXPECT_EQ(ChosenFiles::parentFolder(QStringLiteral("/v/clip.avi")), QStringLiteral("/v"));
    EXPECT_EQ(ChosenFiles::parentFolder(QStringLiteral("/clip.avi")), QStringLiteral("/"));
    // A bare name has no folder part, which gives an empty string and not "." or "/".
    EXPECT_EQ(ChosenFiles::parentFolder(QStringLiteral("clip.avi")), QString());
}

TEST(ChosenFiles, PathsAreSortedWithoutEmptyOnes) {
    struct Case {
        const char* what;
        QStringList chosen;
        QStringList paths;
    } cases[] = {
        {"one file", {QStringLiteral("/v/clip.avi")}, {QStringLiteral("/v/clip.avi")}},
        {"three files, sorted without regard to case",
         {QStringLiteral("/v/b.avi"), QStringLiteral("/v/C.avi"), QStringLiteral("/v/a.avi")},
         {QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi"), QStringLiteral("/v/C.avi")}},
        {"an empty path is left out",
         {QString(), QStringLiteral("/x.avi")},
         {QStringLiteral("/x.avi")}},
        {"nothing chosen", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenFiles::sortedPaths(c.chosen), c.paths) << c.what;
}

// A.avi and a.avi compare equal when case is ignored, so the one given first must also come out
// first; b.avi moves from the front to the end.
TEST(ChosenFiles, NamesEqualButForCaseKeepTheirOrder) {
    const QStringList paths{QStringLiteral("/v/b.avi"), QStringLiteral("/v/A.avi"),
                            QStringLiteral("/v/a.avi")};
    EXPECT_EQ(ChosenFiles::sortedPaths(paths),
              (QStringList{QStringLiteral("/v/A.avi"), QStringLiteral("/v/a.avi"),
                           QStringLiteral("/v/b.avi")}));
}
