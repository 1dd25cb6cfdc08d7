/*
 * Drives real Qt dialogs and checks what they show and return. The blocking calls, chooseOpenFiles
 * and askText, run while a callback given to whileModalShown beforehand inspects the open dialog,
 * acts as the user and closes it; a callback that returns false is run again later, which lets it
 * wait for a folder to be read. The yes or no question does not block, so its test finds the box
 * after the call has returned and clicks it directly.
 */
#include "mainwindow/FilterList.h"
#include "platform/gui/QtDesktop.h"
#include "support/ModalClick.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The names the dialog lists now, sorted.
QStringList listedNames(QFileDialog& dialog) {
    // The list view and the type combo are found by the object names Qt gives them in its own file
    // dialog, so this needs that dialog rather than a native one. Without the view the list comes
    // back empty, which the caller takes as not ready.
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view || !view->model())
        return names;
    const QAbstractItemModel* model = view->model();
    // Rows are counted under the view's root index, the folder being shown; the model itself also
    // holds the folders above it.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names.append(model->index(row, 0, view->rootIndex()).data().toString());
    names.sort();
    return names;
}

} // namespace

TEST(QtDesktopDialogs, OpenDialogShowsEachTypeOnceAndAllFilesListsEveryFile) {
    QTemporaryDir folder;
    // The entry the dialog opens on lists today's containers and sound files too.
    const QStringList media{QStringLiteral("clip.avi"), QStringLiteral("clip.webm"),
                            QStringLiteral("disc.vob"), QStringLiteral("movie.m2ts"),
                            QStringLiteral("song.mp3"), QStringLiteral("theora.ogv")};
    for (const char* name : {"clip.avi", "clip.webm", "disc.vob", "movie.m2ts", "song.mp3",
                             "theora.ogv", "README", "notes.txt"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString title;
    QStringList types;
    QStringList supported;
    QStringList everything;
    whileModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* combo = modal->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!dialog || !combo)
            return false;
        // The callback runs several times, so the title and types are taken on the first pass with
        // a dialog.
        if (types.isEmpty()) {
            title = dialog->windowTitle();
            for (int i = 0; i < combo->count(); ++i)
                types.append(combo->itemText(i));
        }
        const QStringList names = listedNames(*dialog);
        if (supported.isEmpty()) {
            if (names.size() < media.size())
                return false; // still reading the folder
            supported = names;
            // As the user picks "All files (*.*)".
            combo->setCurrentIndex(combo->count() - 1);
            // setCurrentIndex does not emit activated, the signal a user's choice sends and the
            // dialog filters on, so it is emitted by hand.
            Q_EMIT combo->activated(combo->count() - 1);
            return false;
        }
        // The two names more are README and notes.txt: 6 + 2 = 8 once the wider filter has taken
        // effect.
        if (names.size() < media.size() + 2)
            return false;
        everything = names;
        dialog->reject();
        return true;
    });
    EXPECT_TRUE(QtDesktop()
                    .chooseOpenFiles(QStringLiteral("Select your video files"), videoFileFilter(),
                                     folder.path(), 1)
                    .isEmpty());

    EXPECT_EQ(title, QStringLiteral("Select your video files"));
    ASSERT_EQ(types.size(), 25);
    EXPECT_EQ(types.at(0), QStringLiteral("All supported types"));
    EXPECT_EQ(types.at(1), QStringLiteral("3GPP files (*.3gp;*.3g2)"));
    EXPECT_EQ(types.at(2), QStringLiteral("AVI files (*.avi)"));
    EXPECT_EQ(types.at(19), QStringLiteral("Audio files (*.mp3;*.m4a;*.ogg;*.opus;*.flac;*.wav)"));
    EXPECT_EQ(types.at(24), QStringLiteral("All files (*.*)"));
    // Equality also shows that README and notes.txt were left out under the first entry.
    EXPECT_EQ(supported, media);
    QStringList all = media + QStringList{QStringLiteral("README"), QStringLiteral("notes.txt")};
    all.sort();
    EXPECT_EQ(everything, all);
}

// A question with a short prompt still makes a window wide enough for its whole title.
TEST(QtDesktopDialogs, ATextQuestionIsWideEnoughForItsTitle) {
    QtDesktop desktop;
    int width = 0;
    int titleWidth = 0;
    whileModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog)
            return false;
        // Measured before accept, while the dialog is laid out and shown.
        width = dialog->width();
        titleWidth = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle());
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("Slow"));
        dialog->accept();
        return true;
    });
    const std::optional<QString> answer =
        desktop.askText(QStringLiteral("Name:"), QStringLiteral("Save as Preset"), QString());
    EXPECT_EQ(answer, QStringLiteral("Slow"));
    // Beside the title: the window's icon and up to three buttons in its title bar.
    EXPECT_GE(width,
              titleWidth + 4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

TEST(QtDesktopDialogs, AQuestionAskedLaterIsModalAndAnswersThroughItsContext) {
    QtDesktop qt;
    const QString text = QStringLiteral("Are your sure to abort the converting now?");
    const struct {
        const char* what;
        QMessageBox::StandardButton click;
        bool contextGone;
        // Empty means the callback must not have run at all.
        std::optional<bool> answer;
    } cases[] = {
        {"Yes", QMessageBox::Yes, false, true},
        {"No", QMessageBox::No, false, false},
        {"context gone before the answer", QMessageBox::Yes, true, std::nullopt},
    };
    for (const auto& c : cases) {
        auto context = std::make_unique<QObject>();
        std::optional<bool> answer;
        qt.askYesNoLater(text, QStringLiteral("Abort Converting Process"), context.get(),
                         [&answer](bool yes) { answer = yes; });
        // Shown, modal and not yet answered: the call has returned.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box) << c.what;
        EXPECT_EQ(box->text(), text) << c.what;
        EXPECT_FALSE(answer.has_value()) << c.what;
        if (c.contextGone)
            context.reset();
        // The box may be deleted once clicked; the guarded pointer turns null then, and box itself
        // must not be used again.
        QPointer<QMessageBox> gone(box);
        box->button(c.click)->click();
        // The wait runs the event loop, so the answer is compared after the box is gone and a late
        // callback would show.
        EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); })) << c.what; // closed and freed
        EXPECT_EQ(answer, c.answer) << c.what;
    }
}
