/*
 * Checks how file types, each a label with its patterns, become Qt name filter strings, first with
 * made-up entries and then with the program's own video list.
 */
#include "mainwindow/FilterList.h"
#include "platform/FileDialogFilters.h"

#include <gtest/gtest.h>

TEST(FileDialogFilters, QtReadsThePatternsFromTheParenthesesAtTheEnd) {
    // The patterns get a group of their own even when the label already ends in parentheses, so
    // "AVI files (*.avi)" comes out with "(*.avi)" twice.
    EXPECT_EQ(qtNameFilters(
                  {{QStringLiteral("AVI files (*.avi)"), {QStringLiteral("*.avi")}},
                   {QStringLiteral("Mixed"), {QStringLiteral("*.mpg"), QStringLiteral("*.m2v")}},
                   {QStringLiteral("All files (*.*)"), {QStringLiteral("*")}}}),
              (QStringList{QStringLiteral("AVI files (*.avi) (*.avi)"),
                           QStringLiteral("Mixed (*.mpg *.m2v)"),
                           QStringLiteral("All files (*.*) (*)")}));
    EXPECT_TRUE(qtNameFilters({}).isEmpty());
}

TEST(FileDialogFilters, TheOpenDialogListShowsEachTypeOnceAndAllFilesListsEveryFile) {
    const QStringList filters = qtNameFilters(videoFileFilter());
    ASSERT_EQ(filters.size(), 25);
    // The dialog hides the parentheses at the end, so what it shows is the text before them.
    EXPECT_TRUE(filters.at(0).startsWith(QStringLiteral("All supported types (*.3gp *.3g2 ")));
    EXPECT_TRUE(
        filters.at(0).endsWith(QStringLiteral(" *.wmv *.asf *.mp3 *.m4a *.ogg *.opus *.flac "
                                              "*.wav *.webm *.mts *.m2ts *.vob *.ogv)")));
    // Stars stand for patterns here, so a pattern added, lost or listed twice changes the count.
    EXPECT_EQ(filters.at(0).count(u'*'), 36);
    EXPECT_EQ(filters.at(2), QStringLiteral("AVI files (*.avi) (*.avi)"));
    // The semicolons belong to the label; the patterns Qt reads are separated by spaces.
    EXPECT_EQ(filters.at(7), QStringLiteral("MPEG video files (*.mpg;*.m2v;*.mpeg;*.mpv) "
                                            "(*.mpg *.m2v *.mpeg *.mpv)"));
    EXPECT_EQ(filters.at(24), QStringLiteral("All files (*.*) (*)"));
}
