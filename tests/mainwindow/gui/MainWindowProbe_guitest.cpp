/*
 * Runs files through the real check on their way into the list, whether they come from the open
 * dialog, a drop or a chosen folder. The check goes on after the click returns, so tests look at
 * the busy state first, then call waitForCheck, then compare rows and messages. Dialog answers
 * must be queued before the click or menu action that asks for them. Two good clips and one text
 * file posing as a video are made for each test, and the order of the listed paths matters
 * throughout.
 */
#include "mainwindow/FilterList.h"
#include "mainwindow/gui/MainWindowFixture.h"
#include "mainwindow/gui/WaitForCheck.h"
#include "support/Clips.h"
#include "support/ListView.h"

#include "support/NamedChild.h"
#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QWidget>

// Adding files runs the real probe (the encoder in the program folder) on generated clips.
class AddingFiles : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openMainWindow();
        // The probe runs the encoder that ships in the built program folder.
        m_app.folders.encoderPath = QStringLiteral(QUORVANE_PROGRAM_DIR "/encode");
        main->show();
        first = path(QStringLiteral("first clip.mp4"));
        third = path(QStringLiteral("third.mkv"));
        // The two clips differ in length and kind; this one, made with 1.0, is later expected to
        // show 00:00:01.
        ASSERT_TRUE(clips::makeClip(first, 1.0));
        ASSERT_TRUE(clips::makeClip(third, 2.0, QStringLiteral("176x144"), false));
        // The .avi ending gets this file past the name patterns, so only the probe can turn it
        // down.
        QFile notVideo(path(QStringLiteral("notes.avi")));
        ASSERT_TRUE(notVideo.open(QIODevice::WriteOnly));
        notVideo.write("this is no video at all\n");
        // Closing writes the buffered text out, so the probe finds it on disk.
        notVideo.close();
        rejected = notVideo.fileName();
    }
    // Joins the paths into one string, so a single comparison covers count and order and a failure
    // prints readably.
    static std::string text(const QStringList& paths) { return paths.join(u'|').toStdString(); }
    QString first, third, rejected;
};

TEST_F(AddingFiles, ARejectedFileIsReportedAndTheOthersAreAddedInOrder) {
    desktop.openFilesAnswers.enqueue({first, rejected, third});
    QTest::mouseClick(named<QPushButton>(*main, "btnAdd"), Qt::LeftButton);
    // Checked while the window goes on: a count, a way to stop, no batch before the rows.
    EXPECT_TRUE(named<QWidget>(*main, "checkingBar")->isVisibleTo(main.get()));
    // The click has returned but no answer has been counted yet, hence 0 of the 3 queued files.
    EXPECT_EQ(named<QLabel>(*main, "lblChecking")->text(), QStringLiteral("Checking 0 of 3"));
    EXPECT_FALSE(named<QPushButton>(*main, "btnConvert")->isEnabled());
    EXPECT_TRUE(main->isEnabled());
    ASSERT_TRUE(waitForCheck(*main));
    EXPECT_FALSE(named<QWidget>(*main, "checkingBar")->isVisibleTo(main.get()));
    EXPECT_TRUE(named<QPushButton>(*main, "btnConvert")->isEnabled());
    // The rejected file stood between these two; leaving it out does not disturb the order of the
    // others.
    EXPECT_EQ(text(listedPaths()), text({first, third}));
    ASSERT_EQ(desktop.messages.size(), 1);
    // Only the start is fixed. The reason after the path is left open and printed if the check
    // fails.
    EXPECT_TRUE(desktop.messages.first().text.startsWith(
        QStringLiteral("Failed to load video file: ") + rejected + QStringLiteral(". ")))
        << desktop.messages.first().text.toStdString();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(ListView::text(named<QTreeView>(*main, "listFiles"), 0, 1),
              QStringLiteral("00:00:01"));
    EXPECT_EQ(selectedRows(), QList<int>{1});

    // The same file again gives a second row.
    desktop.openFilesAnswers.enqueue({first});
    QTest::mouseClick(named<QPushButton>(*main, "btnAdd"), Qt::LeftButton);
    ASSERT_TRUE(waitForCheck(*main));
    EXPECT_EQ(text(listedPaths()), text({first, third, first}));
}

TEST_F(AddingFiles, ARejectionIsToldOnlyAfterTheAnswerThatBroughtIt) {
    // The box is read while the remaining answers arrive and the check ends under it.
    desktop.blockingMessageMs = 1500;
    desktop.holdLaterMessages = true;
    desktop.openFilesAnswers.enqueue({first, rejected, third});
    QTest::mouseClick(named<QPushButton>(*main, "btnAdd"), Qt::LeftButton);
    // The check has to finish although nobody has closed the message about the rejected file.
    ASSERT_TRUE(waitForCheck(*main));
    EXPECT_EQ(text(listedPaths()), text({first, third}));
    // third is already listed while this message is still open, so an open box does not hold up
    // the files after the rejected one.
    ASSERT_EQ(desktop.heldMessageCount(), 1);
    EXPECT_TRUE(desktop.messages.first().text.startsWith(
        QStringLiteral("Failed to load video file: ") + rejected));
    desktop.closeHeldMessage();
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(named<QPushButton>(*main, "btnConvert")->isEnabled());

    // Two rejections are told one after the other, the second once the first is closed.
    desktop.openFilesAnswers.enqueue({rejected, first, rejected});
    QTest::mouseClick(named<QPushButton>(*main, "btnAdd"), Qt::LeftButton);
    ASSERT_TRUE(waitForCheck(*main));
    // Only one of the three files is good, so the list grows from two rows to three.
    EXPECT_EQ(text(listedPaths()), text({first, third, first}));
    EXPECT_EQ(desktop.heldMessageCount(), 1);
    desktop.closeHeldMessage();
    // Still 1 after closing one: the second rejection has taken its place. Both were never open
    // together.
    EXPECT_EQ(desktop.heldMessageCount(), 1);
    desktop.closeHeldMessage();
    EXPECT_EQ(desktop.heldMessageCount(), 0);
    // One message from the first round and two from the second.
    EXPECT_EQ(desktop.messages.size(), 3);
}

TEST_F(AddingFiles, FilesDroppedFromAFileManagerAreProbedLikeAddedOnes) {
    QMimeData data;
    // The second entry is the test's own folder, which holds first, rejected and third. It is
    // expanded where it stands, between third and the entries after it.
    data.setUrls({QUrl::fromLocalFile(third), QUrl::fromLocalFile(path(QString())),
                  QUrl(QStringLiteral("https://example.invalid/clip.mp4")),
                  QUrl::fromLocalFile(rejected), QUrl::fromLocalFile(first)});
    QWidget* viewport = named<QTreeView>(*main, "listFiles")->viewport();
    const QPointF at = viewport->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A drop is preceded by a drag enter, as in a real drag, and the viewport must accept both.
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(waitForCheck(*main));
    // The folder gives its media files in sorted order and the remote address is left out;
    // the rejected file is reported each time.
    EXPECT_EQ(text(listedPaths()), text({third, first, third, first}));
    // The rejected file comes in twice, once out of the folder and once by its own address, so it
    // is reported twice.
    EXPECT_EQ(desktop.messages.size(), 2);

    // From here on, text names this object and hides the helper function used above. Mime data
    // without any file address must be refused as early as the drag enter.
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(AddingFiles, AChosenFolderAddsItsMediaFilesWithTheSameChecks) {
    const QString folder = path(QStringLiteral("holiday"));
    QDir().mkpath(folder + QStringLiteral("/day 2"));
    // Upper case and one folder down, so both the ending's case and the descent into subfolders
    // are covered.
    ASSERT_TRUE(QFile::copy(third, folder + QStringLiteral("/day 2/B.MKV")));
    ASSERT_TRUE(QFile::copy(first, folder + QStringLiteral("/a.mp4")));
    ASSERT_TRUE(QFile::copy(rejected, folder + QStringLiteral("/day 2/bad.avi")));
    // The content is the same as that of bad.avi, but the ending matches no media pattern. It is
    // passed over silently, which is why a single message is expected below.
    ASSERT_TRUE(QFile::copy(rejected, folder + QStringLiteral("/readme.txt")));
    desktop.folderAnswers.enqueue(folder);
    QTest::mouseClick(named<QPushButton>(*main, "btnAddFolder"), Qt::LeftButton);
    ASSERT_TRUE(waitForCheck(*main));
    EXPECT_EQ(text(listedPaths()),
              text({folder + QStringLiteral("/a.mp4"), folder + QStringLiteral("/day 2/B.MKV")}));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.contains(QStringLiteral("bad.avi")));

    // A folder without media files says so; a cancelled choice adds nothing.
    const QString empty = path(QStringLiteral("empty"));
    QDir().mkpath(empty);
    desktop.folderAnswers.enqueue(empty);
    // The menu action takes the same route as the button. There is nothing to check in an empty
    // folder, so the message must be there as soon as trigger() returns, without waitForCheck.
    named<QAction>(*main, "menuAddFolder")->trigger();
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_EQ(desktop.messages.last().text,
              QStringLiteral("No video files found in \"") + empty + QStringLiteral("\"."));
    // The queue of folder answers is used up by now, which stands for a cancelled choice: neither
    // rows nor messages may change.
    named<QAction>(*main, "menuAddFolder")->trigger();
    EXPECT_EQ(listedPaths().size(), 2);
    EXPECT_EQ(desktop.messages.size(), 2);
}

TEST_F(AddingFiles, StopKeepsTheFilesCheckedSoFarAndAddsNoMore) {
    // Placed between two good files, this source holds the check up, so the list stays at one row
    // until Stop is clicked.
    const QString endless = clips::makeEndlessSource(path(QString()), QStringLiteral("endless"));
    ASSERT_FALSE(endless.isEmpty());
    // Files added during a check wait for it and are counted with it.
    desktop.openFilesAnswers.enqueue({first, endless, third});
    QTest::mouseClick(named<QPushButton>(*main, "btnAdd"), Qt::LeftButton);
    desktop.openFilesAnswers.enqueue({third});
    named<QAction>(*main, "menuAdd")->trigger();
    // The three files of the first request and the one added while it was running make 4.
    EXPECT_EQ(named<QLabel>(*main, "lblChecking")->text(), QStringLiteral("Checking 0 of 4"));
    // waitForCheck would not do here, as the check is not expected to end by itself; the first row
    // is awaited instead, for up to a minute.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ListView::rows(named<QTreeView>(*main, "listFiles")) == 1; }, 60000));

    QTest::mouseClick(named<QPushButton>(*main, "btnStopChecking"), Qt::LeftButton);
    // Tested straight after the click: stopping takes effect at once and does not wait for the
    // endless file.
    EXPECT_FALSE(main->isCheckingFiles());
    EXPECT_FALSE(named<QWidget>(*main, "checkingBar")->isVisibleTo(main.get()));
    QTest::qWait(100); // answers still on their way are dropped
    // third was requested twice, but both requests came behind the endless file, so neither is
    // added. Files given up by Stop are not reported as failures either.
    EXPECT_EQ(text(listedPaths()), text({first}));
    EXPECT_TRUE(desktop.messages.isEmpty()) << desktop.messages.value(0).text.toStdString();
}
