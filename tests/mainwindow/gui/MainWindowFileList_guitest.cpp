/*
 * Drives the main window's file list through real clicks, keys and menu events, then compares
 * records, selection and messages. Most tests fill the list with made-up records through putFiles,
 * so no such file has to exist on disk. The batch test instead probes a generated clip and runs a
 * conversion, because it needs one file that succeeds and one that fails. Rows count from 1 in the
 * fixture's selection helpers but from 0 in the ListView helpers.
 */
#include "engine/BatchSession.h"
#include "engine/Conversion.h"
#include "engine/gui/ProgressWindow.h"
#include "mainwindow/gui/MainWindowFixture.h"
#include "support/Clips.h"

#include "support/NamedChild.h"
#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

class FileListWindow : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openMainWindow();
        main->show();
    }
    // Turns "a,b" into /v/a and /v/b. Empty parts are skipped, so "" gives an empty list and can
    // stand for an emptied file list.
    static QStringList paths(const char* names) {
        QStringList result;
        for (const QString& n : QString::fromLatin1(names).split(u',', Qt::SkipEmptyParts))
            result.append(QStringLiteral("/v/") + n);
        return result;
    }
};

TEST_F(FileListWindow, RemoveKeepsTheRowAboveTheTopmostRemovedRowSelected) {
    // Rows count from 1. With 3 and 5 removed from a to f, the topmost removed row is 3, so row 2
    // ends up selected. Removing row 1 leaves nothing above it, so the new row 1 is taken.
    // Removing all six leaves no selection.
    struct Case {
        QList<int> selected;
        const char* left;
        QList<int> selectedAfter;
    } cases[] = {
        {{3, 5}, "a,b,d,f", {2}},
        {{1}, "b,c,d,e,f", {1}},
        {{2}, "a,c,d,e,f", {1}},
        {{1, 2, 3, 4, 5, 6}, "", {}},
    };
    for (const Case& c : cases) {
        // putFiles appends, so the rows of the previous case must go first.
        main->fileList().removeAll();
        putFiles(paths("a,b,c,d,e,f"));
        selectRows(c.selected, c.selected.first());
        QTest::mouseClick(named<QPushButton>(*main, "btnRemove"), Qt::LeftButton);
        EXPECT_EQ(listedPaths(), paths(c.left)) << c.left;
        EXPECT_EQ(selectedRows(), c.selectedAfter) << c.left;
        // The emptied list has no expected row, and first() on an empty QList is not allowed.
        if (!c.selectedAfter.isEmpty()) {
            EXPECT_EQ(currentRow(), c.selectedAfter.first());
        }
    }
}

TEST_F(FileListWindow, UpAndDownMoveOnlyTheCurrentRow) {
    // A current of 0 means no current row. In that case the order stays as it is, and Up selects
    // the first row while Down selects the last, 4. At either end of the list the move changes
    // nothing.
    struct Case {
        const char* button;
        QList<int> selected;
        int current;
        const char* order;
        int selectedAfter;
    } cases[] = {
        {"btnUp", {3}, 3, "a,c,b,d", 2},
        {"btnUp", {2}, 2, "b,a,c,d", 1},
        {"btnUp", {}, 0, "a,b,c,d", 1},
        {"btnUp", {2, 3, 4}, 4, "a,b,d,c", 3}, // several selected: the current one moves
        {"btnDown", {2}, 2, "a,c,b,d", 3},
        {"btnDown", {4}, 4, "a,b,c,d", 4},
        {"btnDown", {}, 0, "a,b,c,d", 4},
    };
    for (const Case& c : cases) {
        main->fileList().removeAll();
        putFiles(paths("a,b,c,d"));
        selectRows(c.selected, c.current);
        QTest::mouseClick(named<QPushButton>(*main, c.button), Qt::LeftButton);
        EXPECT_EQ(listedPaths(), paths(c.order)) << c.order;
        // Exactly one row may be left selected, even when several were selected before the click:
        // with 2, 3 and 4 selected and 4 current, only d moves, and row 3 alone stays selected.
        EXPECT_EQ(selectedRows(), QList<int>{c.selectedAfter}) << c.order;
        EXPECT_EQ(currentRow(), c.selectedAfter) << c.order;
    }
}

TEST_F(FileListWindow, DeleteRemovesOnlyWithoutShiftCtrlOrAlt) {
    putFiles(paths("a,b,c"));
    // The key is meant for the list, so the list gets the focus before keys are sent.
    named<QTreeView>(*main, "listFiles")->setFocus();
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        // Selected anew in each round, so that every modifier meets a row that Delete could
        // remove.
        selectRows({2}, 2);
        QTest::keyClick(named<QTreeView>(*main, "listFiles"), Qt::Key_Delete, held);
        EXPECT_EQ(listedPaths(), paths("a,b,c")) << held;
    }
    // The same row and key without a modifier: this shows that the modifier alone held the removal
    // back above.
    selectRows({2}, 2);
    QTest::keyClick(named<QTreeView>(*main, "listFiles"), Qt::Key_Delete);
    EXPECT_EQ(listedPaths(), paths("a,c"));
}

TEST_F(FileListWindow, PopupMenuOffersRemovingOnlyWhenThereIsSomethingToRemove) {
    QWidget* viewport = named<QTreeView>(*main, "listFiles")->viewport();
    const QPoint inside = viewport->rect().center();
    QContextMenuEvent empty(QContextMenuEvent::Mouse, inside, viewport->mapToGlobal(inside));
    // sendEvent returns once the event is handled, so the menu has to be open without blocking for
    // the next line to see it.
    QCoreApplication::sendEvent(viewport, &empty);
    EXPECT_TRUE(named<QMenu>(*main, "menuFile")->isVisible());
    EXPECT_EQ(named<QAction>(*main, "menuAdd")->text(), QStringLiteral("&Add video files ..."));
    EXPECT_TRUE(named<QAction>(*main, "menuAdd")->isEnabled());
    EXPECT_FALSE(named<QAction>(*main, "menuRemove")->isEnabled());
    EXPECT_FALSE(named<QAction>(*main, "menuRemoveAll")->isEnabled());
    named<QMenu>(*main, "menuFile")->hide();

    // The menu was hidden first, so this second request opens it afresh and its items must reflect
    // the two new rows.
    putFiles(paths("a,b"));
    QContextMenuEvent full(QContextMenuEvent::Mouse, inside, viewport->mapToGlobal(inside));
    QCoreApplication::sendEvent(viewport, &full);
    EXPECT_TRUE(named<QAction>(*main, "menuRemove")->isEnabled());
    EXPECT_TRUE(named<QAction>(*main, "menuRemoveAll")->isEnabled());
    named<QMenu>(*main, "menuFile")->hide();

    named<QAction>(*main, "menuRemoveAll")->trigger();
    EXPECT_TRUE(listedPaths().isEmpty());
    // The menu is not opened again here: the item must be disabled after the removal and a mouse
    // move over the list alone.
    QTest::mouseMove(viewport, inside);
    EXPECT_FALSE(named<QAction>(*main, "menuRemoveAll")->isEnabled());
}

TEST_F(FileListWindow, VideoInfoShowsTheFirstSelectedFileOrSaysThereIsNone) {
    putFiles(paths("a,b,c,d"));
    // Row 4 is current but row 2 is the first selected, so the expected text is that of /v/b and
    // not /v/d.
    selectRows({2, 4}, 4);
    QTest::mouseClick(named<QPushButton>(*main, "btnEdit"), Qt::LeftButton);
    EXPECT_EQ(videoInfoShown, QStringList{QStringLiteral("info of /v/b")});

    selectRows({}, 0);
    QTest::mouseClick(named<QPushButton>(*main, "btnEdit"), Qt::LeftButton);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages.first().text, QStringLiteral("No video file selected."));
    // Still the one text from the first click, so the message came instead of a video information
    // window.
    EXPECT_EQ(videoInfoShown.size(), 1);
}

TEST_F(FileListWindow, CancelledOpenDialogAddsNothingButRebuildsTheRows) {
    putFiles(paths("a,b"));
    selectRows({2}, 2);
    // No answer is queued for the open dialog, which stands for the user cancelling it.
    QTest::mouseClick(named<QPushButton>(*main, "btnAdd"), Qt::LeftButton);
    EXPECT_EQ(listedPaths(), paths("a,b"));
    // The selection went from row 2 to row 1 although the paths are unchanged; this is the visible
    // sign of the rebuild.
    EXPECT_EQ(selectedRows(), QList<int>{1});
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// After a batch each row tells how its file's last conversion ended, beside the same three
// texts; a row removed and a file added again start without one.
TEST_F(FileListWindow, EachRowShowsItsFilesLastOutcomeAfterABatch) {
    const QString clip = path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(clips::makeClip(clip));
    const VideoInfoPtr good = probeFile(clip);
    ASSERT_TRUE(good->isValid) << good->errorText.toStdString();
    main->fileList().append(good);
    // putFiles ends with a refresh, so the clip appended just above needs none of its own. No file
    // exists at /v/gone.avi, which makes its conversion fail.
    putFiles(paths("gone.avi"));
    BatchSession session;
    ProgressWindow progress(m_app.settings, nullptr, session);
    MainWindowLinks links;
    links.batch = &session;
    links.progress = &progress;
    main->setLinks(links);
    BatchResult result;
    QEventLoop batch;
    // The event loop is also the context object, so the connection ends with it, before result,
    // which the lambda writes to, is destroyed.
    QObject::connect(&progress, &ProgressWindow::batchFinished, &batch,
                     [&](const BatchResult& ended) {
                         result = ended;
                         batch.quit();
                     });
    const QTreeView* list = named<QTreeView>(*main, "listFiles");
    auto texts = [list](int row) {
        return QStringList{ListView::text(list, row, 0), ListView::text(list, row, 1),
                           ListView::text(list, row, 2)};
    };
    // Kept from before the batch, to show that the outcome leaves all three columns alone.
    const QStringList goodTexts = texts(0);
    const QStringList goneTexts = texts(1);
    for (int row : {0, 1})
        EXPECT_TRUE(ListView::icon(list, row).isNull());

    QTest::mouseClick(named<QPushButton>(*main, "btnConvert"), Qt::LeftButton);
    // The batch may already be over when the click returns. A quit() before exec() has no effect,
    // so entering the loop then would wait without end.
    if (progress.isConverting())
        batch.exec();
    // Stops the test here on a wrong count, because result.files.first() is used further down.
    ASSERT_EQ(result.files.size(), 2) << desktop.messages.value(0).text.toStdString();
    EXPECT_EQ(texts(0), goodTexts);
    EXPECT_EQ(texts(1), goneTexts);
    const QIcon done = ListView::icon(list, 0);
    const QIcon failed = ListView::icon(list, 1);
    EXPECT_FALSE(done.isNull());
    EXPECT_FALSE(failed.isNull());
    // QIcon has no equality operator, so the cache keys tell the two icons apart.
    EXPECT_TRUE(done.cacheKey() != failed.cacheKey());
    EXPECT_EQ(ListView::toolTip(list, 0),
              clip + QStringLiteral("\nConverted to ") + result.files.first().outputPath);
    EXPECT_TRUE(
        ListView::toolTip(list, 1).startsWith(QStringLiteral("/v/gone.avi\nNot converted: ")))
        << ListView::toolTip(list, 1).toStdString();
    // The accessible description carries the outcome alone, without the path that opens the
    // tooltip.
    EXPECT_EQ(ListView::data(list, 0, 0, Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Converted to ") + result.files.first().outputPath);

    // The outcome stays with its file when the rows move.
    const QString doneTip = ListView::toolTip(list, 0);
    // Row 1 is current since putFiles, so the clip moves down to index 1.
    QTest::mouseClick(named<QPushButton>(*main, "btnDown"), Qt::LeftButton);
    EXPECT_EQ(ListView::toolTip(list, 1), doneTip);
    // Removed and added again, the file has no outcome yet.
    selectRows({2}, 2);
    // Row 2 for selectRows is index 1 for ListView: the clip that just moved down. Appended again,
    // it comes back at index 1 behind gone.avi.
    QTest::mouseClick(named<QPushButton>(*main, "btnRemove"), Qt::LeftButton);
    main->fileList().append(probeFile(clip));
    main->refreshFileList();
    EXPECT_TRUE(ListView::icon(list, 1).isNull());
    EXPECT_EQ(ListView::toolTip(list, 1), clip);
}

TEST_F(FileListWindow, ANameWithControlCharactersIsListedWithThemVisible) {
    // A line break, and a mark that shows "avi.exe" turned around as "exe.iva".
    putFiles({QStringLiteral("/v/a\nb\u202eexe.avi")});
    // The doubled backslashes make this a plain backslash followed by n or u202e, so neither
    // character takes effect in the row.
    const QString shown = QStringLiteral("/v/a\\nb\\u202eexe.avi");
    // listedPaths() cannot be used here: it expects each row to equal the raw path, and this row
    // is escaped on purpose.
    ASSERT_EQ(ListView::rows(named<QTreeView>(*main, "listFiles")), 1);
    EXPECT_EQ(ListView::text(named<QTreeView>(*main, "listFiles"), 0), shown);
    EXPECT_EQ(ListView::toolTip(named<QTreeView>(*main, "listFiles"), 0), shown);
}
