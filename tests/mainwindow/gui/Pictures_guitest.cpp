/*
 * Adds real media files to the main window and follows their pictures from the file list into the
 * information window and the preview. SetUp makes the files. The test then adds them, waits for
 * one signal per file and checks icons, accessible texts and pictures. Later steps lean on earlier
 * ones: the information window borrows the clip's thumbnail, and the preview shows the selected
 * row, then an edit that was not saved. Slow results are awaited with qWaitFor, which keeps the
 * event loop running.
 */
#include "mainwindow/FilterList.h"
#include "mainwindow/gui/FileListThumbnails.h"
#include "mainwindow/gui/MainWindowFixture.h"
#include "mainwindow/gui/WaitForCheck.h"
#include "presets/gui/AdvancedEditor.h"
#include "preview/gui/PreviewLauncher.h"
#include "preview/gui/PreviewWindow.h"
#include "probe/gui/TextWindow.h"
#include "support/Clips.h"
#include "support/ListView.h"

#include "support/NamedChild.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTreeView>

namespace {

// Files in the window's list with the real probe and worker: a 4:3 clip and sound alone added
// through the check, and a clip whose pictures are destroyed (the check would refuse it: it
// stands for a file spoilt after its check).
class Pictures : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openMainWindow();
        m_app.folders.encoderPath = QStringLiteral(QUORVANE_PROGRAM_DIR "/encode");
        main->show();
        clip = path(QStringLiteral("clip.mp4"));
        ASSERT_TRUE(clips::makeClip(clip, 2.0, QStringLiteral("640x480")));
        sound = path(QStringLiteral("sound.m4a"));
        ASSERT_TRUE(clips::makeAudio(sound));
        broken = path(QStringLiteral("broken.mkv"));
        ASSERT_TRUE(clips::makeClip(broken, 1.0, QStringLiteral("160x120"), false));
        QFile z(broken);
        ASSERT_TRUE(z.open(QIODevice::ReadWrite));
        QByteArray bytes = z.readAll();
        // The ID of a Matroska Cluster, the element that holds the media data. indexOf gives -1
        // when it is absent, which the assertion below also catches.
        const qsizetype cluster = bytes.indexOf(QByteArray::fromHex("1F43B675"));
        ASSERT_GT(cluster, 0);
        // The headers and the first 40 bytes of the cluster stay, the rest becomes zeros and the
        // length is unchanged. With 1000 bytes and the cluster at 300, bytes 340 to 999 are
        // zeroed.
        bytes.replace(cluster + 40, bytes.size() - cluster - 40,
                      QByteArray(bytes.size() - cluster - 40, '\0'));
        // readAll left the position at the end, so without this the bytes would be appended
        // instead of replacing the old ones.
        z.seek(0);
        z.write(bytes);
    }
    // QIcon has no comparison of its own, so icons are drawn at one fixed size and compared by
    // their pixels.
    static QImage imageOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }
    QString clip, sound, broken;
};

} // namespace

TEST_F(Pictures, ThumbnailsArriveAndThePreviewFollowsTheEditor) {
    auto* thumbnails = main->findChild<FileListThumbnails*>();
    ASSERT_NE(thumbnails, nullptr);
    // The spy must exist before any file is added, or it would miss early signals.
    QSignalSpy shown(thumbnails, &FileListThumbnails::shown);
    // Queued before the click, because the scripted answer has to be waiting when the button asks
    // for files.
    desktop.openFilesAnswers.enqueue({clip, sound});
    QTest::mouseClick(named<QPushButton>(*main, "btnAdd"), Qt::LeftButton);
    ASSERT_TRUE(waitForCheck(*main));
    putFiles({broken});
    ASSERT_EQ(ListView::rows(named<QTreeView>(*main, "listFiles")), 3)
        << "a file without a picture stays";
    // Files that yield no picture signal as well, hence three and not one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 3; }, 60000));

    ASSERT_FALSE(thumbnails->iconOfRow(0).isNull());
    // 640x480 divided by five on both sides, so the 4:3 shape is kept.
    EXPECT_EQ(thumbnails->pictureOf(clip).size(), QSize(128, 96));
    // Sound alone gets the volume icon, while the spoilt clip in row 2 gets the plain file icon.
    EXPECT_EQ(imageOf(thumbnails->iconOfRow(1)),
              imageOf(main->style()->standardIcon(QStyle::SP_MediaVolume)));
    EXPECT_EQ(imageOf(thumbnails->iconOfRow(2)),
              imageOf(main->style()->standardIcon(QStyle::SP_FileIcon)));
    for (int i = 0; i < 3; ++i) {
        const QString text = ListView::text(named<QTreeView>(*main, "listFiles"), i);
        EXPECT_EQ(ListView::data(named<QTreeView>(*main, "listFiles"), i, 0, Qt::AccessibleTextRole)
                      .toString(),
                  QFileInfo(text).fileName());
        EXPECT_EQ(text, (QStringList{clip, sound, broken}.at(i))) << "texts unchanged";
    }
    // The list rebuilt keeps its pictures without asking again.
    main->refreshFileList();
    EXPECT_FALSE(thumbnails->iconOfRow(0).isNull());
    EXPECT_EQ(shown.size(), 3);

    // The video information window shows the picture beside its text.
    TextWindow info(main.get());
    info.setInfo(QStringLiteral("Input #0, mov,mp4\n"));
    info.setPicture(thumbnails->pictureOf(clip), QStringLiteral("clip.mp4"));
    // The window is never shown, so isVisible would be false; isVisibleTo asks whether the label
    // would appear along with it.
    EXPECT_TRUE(info.lblPicture->isVisibleTo(&info));
    EXPECT_EQ(info.lblPicture->accessibleName(), QStringLiteral("clip.mp4"));

    // The preview opens from the keyboard on the selected file and the chosen preset.
    auto* launcher = main->findChild<PreviewLauncher*>();
    ASSERT_NE(launcher, nullptr);
    QPushButton* button = launcher->button();
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Preview"));
    EXPECT_EQ(button->parentWidget(), named<QPushButton>(*main, "btnEdit")->parentWidget());
    named<QTreeView>(*main, "listFiles")
        ->setCurrentIndex(named<QTreeView>(*main, "listFiles")->model()->index(0, 0));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    PreviewWindow* window = launcher->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->accessibleName(), QStringLiteral("Preview"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->lblOutputFacts->text().startsWith(QStringLiteral("320 x 240")); },
        60000))
        << "output: " << window->lblOutputFacts->text().toStdString()
        << " status: " << window->lblStatus->text().toStdString();
    EXPECT_TRUE(window->lblSourceFacts->text().startsWith(QStringLiteral("640 x 480")));
    EXPECT_FALSE(window->lblOutputPicture->pixmap().isNull());

    // A list changed in the editor, not saved: the preview follows.
    AdvancedEditor* editor = main->advancedEditor();
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    ASSERT_TRUE(editor->isVisible());
    // findText gives -1 for a missing entry, and setting that index would clear the choice instead
    // of changing it.
    const int qcif =
        named<QComboBox>(*editor, "cmbVideoSize")->findText(QStringLiteral("176x144 - qcif"));
    ASSERT_GE(qcif, 0);
    named<QComboBox>(*editor, "cmbVideoSize")->setCurrentIndex(qcif);
    // A 4:3 source at width 176 is 132 high, not the 144 of the chosen size. The prefix accepts
    // heights from 130 to 139, leaving room for rounding.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->lblOutputFacts->text().startsWith(QStringLiteral("176 x 13")); },
        60000))
        << window->lblOutputFacts->text().toStdString() << window->lblStatus->text().toStdString();
    EXPECT_TRUE(main->isEnabled());
    window->close();
}
