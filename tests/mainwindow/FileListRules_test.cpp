/*
 * Checks the rules behind the file list's buttons and keys, and those for the output folder. The
 * list functions change the list they are given and return the row to select afterwards, or kNoRow
 * when nothing is left, so each case compares both the new order and that row. The folder part
 * first cleans the typed text and then creates the folder, where an empty answer means success and
 * any other text is the message for the user.
 */
#include "mainwindow/FileListRules.h"

#include "support/AppFixture.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace FileListRules;

namespace {

// A list of records named "1".."n", and the names of a list, to compare orders.
QList<VideoInfoPtr> listOf(int count) {
    // Rows count from 0 but names from 1, so row 2 holds the record named "3".
    QList<VideoInfoPtr> list;
    for (int i = 1; i <= count; ++i) {
        auto info = std::make_shared<VideoInfo>();
        info->filePath = QString::number(i);
        list.append(info);
    }
    return list;
}

QString names(const QList<VideoInfoPtr>& list) {
    QStringList result;
    for (const VideoInfoPtr& info : list)
        result.append(info->filePath);
    return result.join(u',');
}

} // namespace

// With six rows and rows 2 and 4 selected, "3" and "5" go and the row above the topmost removed
// one, row 1, becomes current. If row 0 is removed there is nothing above it, so row 0 stays
// current. An emptied list gives kNoRow, while an empty selection on a filled list gives row 0.
TEST(FileListRules, RemoveSelectedKeepsTheRowAboveTheTopmostRemovedOne) {
    struct Case {
        int rows;
        QList<int> selected;
        const char* left;
        int current;
    } cases[] = {
        {6, {2, 4}, "1,2,4,6", 1},  {6, {0}, "2,3,4,5,6", 0}, {6, {1}, "1,3,4,5,6", 0},
        {3, {0, 1, 2}, "", kNoRow}, {3, {}, "1,2,3", 0},      {0, {}, "", kNoRow},
        {4, {3}, "1,2,3", 2},
    };
    for (const Case& c : cases) {
        QList<VideoInfoPtr> list = listOf(c.rows);
        EXPECT_EQ(removeSelected(list, c.selected), c.current) << c.left;
        EXPECT_EQ(names(list), QString::fromLatin1(c.left));
    }
}

TEST(FileListRules, MovesSwapTheCurrentRowWithItsNeighbour) {
    struct Case {
        bool up;
        int current;
        const char* order;
        int selected;
    } cases[] = {
        {true, 2, "1,3,2,4", 1},       // third row up: swaps with the second, which is selected
        {true, 1, "2,1,3,4", 0},       // to the top: the first row selected
        {true, 0, "1,2,3,4", 0},       // already at the top
        {true, kNoRow, "1,2,3,4", 0},  // no current row
        {false, 1, "1,3,2,4", 2},      // second row down: the third selected
        {false, 3, "1,2,3,4", 3},      // last row: nothing moves, last row selected
        {false, kNoRow, "1,2,3,4", 3}, // no current row: the same
    };
    for (const Case& c : cases) {
        QList<VideoInfoPtr> list = listOf(4);
        // A fresh list of four for each case, so no move builds on an earlier one.
        const int selected = c.up ? moveUp(list, c.current) : moveDown(list, c.current);
        EXPECT_EQ(names(list), QString::fromLatin1(c.order)) << c.up << " " << c.current;
        EXPECT_EQ(selected, c.selected) << c.up << " " << c.current;
    }
    // The cases above always have rows; without any, neither direction has a row to fall back on.
    QList<VideoInfoPtr> empty;
    EXPECT_EQ(moveUp(empty, kNoRow), kNoRow);
    EXPECT_EQ(moveDown(empty, kNoRow), kNoRow);
    QList<VideoInfoPtr> some = listOf(3);
    EXPECT_EQ(removeAll(some), kNoRow);
    EXPECT_TRUE(some.isEmpty());
}

TEST(FileListRules, OnlyAPlainDeleteRemoves) {
    // Qt adds the keypad modifier to keys from the numeric pad, so its Delete key must count as
    // plain although a modifier is set.
    EXPECT_TRUE(removesSelection(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_TRUE(removesSelection(Qt::Key_Delete, Qt::KeypadModifier));
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        EXPECT_FALSE(removesSelection(Qt::Key_Delete, held));
    EXPECT_FALSE(removesSelection(Qt::Key_Backspace, Qt::NoModifier));
}

TEST(FileListRules, OutputFolderTextLosesBlanksAndTrailingSlashesButKeepsTheRoot) {
    // Cutting blanks once and slashes once is not enough: "/home/me/Videos/ /" loses its last
    // slash, then the blank, then another slash. A text of slashes only must end as "/", because
    // an empty text would no longer name the root.
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"/home/me/Videos/", "/home/me/Videos"},
        {"  /home/me/Videos  ", "/home/me/Videos"},
        {"/home/me/Videos/ /", "/home/me/Videos"},
        {"/home/me/My Videos", "/home/me/My Videos"},
        {"/", "/"},
        {" / ", "/"},
        {"//", "/"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputFolderText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown))
            << c.typed;
}

class OutputFolderPreparation : public AppFixture {};

TEST_F(OutputFolderPreparation, CreatesAMissingFolderAndExplainsWhatCannotBeUsed) {
    const QString nested = path(QStringLiteral("new/deeper"));
    // The text is cleaned before use, so the slash and blank at its end do not become part of a
    // folder's name. Both missing levels, "new" and "deeper", are made in one call.
    EXPECT_EQ(prepareOutputFolder(nested + QStringLiteral("/ ")), QString());
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_EQ(prepareOutputFolder(nested), QString()); // exists already

    // An ordinary file in the place of a parent folder makes creation fail whatever rights the
    // user has, so this holds for root too.
    QFile file(path(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString blocked = prepareOutputFolder(path(QStringLiteral("plain/sub")));
    // Only the start is compared, so the text after the quoted path is left open.
    EXPECT_TRUE(blocked.startsWith(QStringLiteral("Can't create the output folder \"") +
                                   path(QStringLiteral("plain/sub")) + u'"'))
        << blocked.toStdString();
    EXPECT_EQ(prepareOutputFolder(QStringLiteral("  ")),
              QStringLiteral("Please select an output folder first."));
    EXPECT_TRUE(prepareOutputFolder(QStringLiteral("relative/videos"))
                    .startsWith(QStringLiteral("Please give the output folder as a full path")));
    // The refusal must come before anything is created, or a folder would be left in the current
    // directory.
    EXPECT_FALSE(QFileInfo(QDir::current().filePath(QStringLiteral("relative"))).exists());
}
