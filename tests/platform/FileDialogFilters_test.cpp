#include "mainwindow/FilterList.h"
#include "platform/FileDialogFilters.h"

#include <gtest/gtest.h>

TEST(FileDialogFilters, EachEntryKeepsItsTextAndGetsItsPatterns) {
    const struct {
        const char* filter;
        QStringList texts;
        QList<QStringList> patterns;
    } cases[] = {
        {"A|a1|B|b1", {"A", "B"}, {{"a1"}, {"b1"}}},
        {"AVI files (*.avi)|*.avi", {"AVI files (*.avi)"}, {{"*.avi"}}},
        // Every file, those without a dot in the name too.
        {"All files (*.*)|*.*", {"All files (*.*)"}, {{"*"}}},
        {"Mixed|*.mpg; *.m2v;;*.*", {"Mixed"}, {{"*.mpg", "*.m2v", "*"}}},
        // A text without patterns after it is no entry.
        {"Videos|*.avi|Dangling", {"Videos"}, {{"*.avi"}}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        const QList<FileDialogFilter> entries = fileDialogFilters(QString::fromUtf8(c.filter));
        QStringList texts;
        QList<QStringList> patterns;
        for (const FileDialogFilter& e : entries) {
            texts.append(e.text);
            patterns.append(e.patterns);
        }
        EXPECT_EQ(texts, c.texts) << c.filter;
        EXPECT_EQ(patterns, c.patterns) << c.filter;
    }
}

TEST(FileDialogFilters, TheOpenDialogListShowsEachTypeOnceAndAllFilesListsEveryFile) {
    const QStringList filters = qtNameFilters(videoFileFilter());
    ASSERT_EQ(filters.size(), 25);
    // The dialog hides the parentheses at the end, so what it shows is the text before them.
    EXPECT_TRUE(filters.at(0).startsWith(QStringLiteral("All supported types (*.3gp *.3g2 ")));
    EXPECT_TRUE(
        filters.at(0).endsWith(QStringLiteral(" *.wmv *.asf *.mp3 *.m4a *.ogg *.opus *.flac "
                                              "*.wav *.webm *.mts *.m2ts *.vob *.ogv)")));
    EXPECT_EQ(filters.at(0).count(u'*'), 36);
    EXPECT_EQ(filters.at(2), QStringLiteral("AVI files (*.avi) (*.avi)"));
    EXPECT_EQ(filters.at(7), QStringLiteral("MPEG video files (*.mpg;*.m2v;*.mpeg;*.mpv) "
                                            "(*.mpg *.m2v *.mpeg *.mpv)"));
    EXPECT_EQ(filters.at(24), QStringLiteral("All files (*.*) (*)"));
}
