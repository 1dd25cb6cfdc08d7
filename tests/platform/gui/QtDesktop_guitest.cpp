#include "base/AppState.h"
#include "dialogs/clsFilterList.h"
#include "platform/gui/QtDesktop.h"
#include "support/ModalClick.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The names the dialog lists now, sorted.
QStringList listedNames(QFileDialog& dialog) {
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view || !view->model())
        return names;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names.append(model->index(row, 0, view->rootIndex()).data().toString());
    names.sort();
    return names;
}

} // namespace

TEST(QtDesktopDialogs, OpenDialogShowsEachTypeOnceAndAllFilesListsEveryFile) {
    QTemporaryDir folder;
    for (const char* name : {"clip.avi", "README", "notes.txt"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    resetAppState();
    buildVideoFilter();

    QString title;
    QStringList types;
    QStringList supported;
    QStringList everything;
    whileModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* combo = modal->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!dialog || !combo)
            return false;
        if (types.isEmpty()) {
            title = dialog->windowTitle();
            for (int i = 0; i < combo->count(); ++i)
                types.append(combo->itemText(i));
        }
        const QStringList names = listedNames(*dialog);
        if (supported.isEmpty()) {
            if (!names.contains(QStringLiteral("clip.avi")))
                return false; // still reading the folder
            supported = names;
            // As the user picks "All files (*.*)".
            combo->setCurrentIndex(combo->count() - 1);
            Q_EMIT combo->activated(combo->count() - 1);
            return false;
        }
        if (names.size() < 3)
            return false;
        everything = names;
        dialog->reject();
        return true;
    });
    EXPECT_TRUE(QtDesktop()
                    .chooseOpenFiles(QStringLiteral("Select your video files"),
                                     appState().VideoFileFilter, folder.path(), 1)
                    .isEmpty());

    EXPECT_EQ(title, QStringLiteral("Select your video files"));
    ASSERT_EQ(types.size(), 26);
    EXPECT_EQ(types.at(0), QStringLiteral("All supported types"));
    EXPECT_EQ(types.at(1), QStringLiteral("3GPP files (*.3gp;*.3g2)"));
    EXPECT_EQ(types.at(2), QStringLiteral("AVI files (*.avi)"));
    EXPECT_EQ(types.at(25), QStringLiteral("All files (*.*)"));
    EXPECT_EQ(supported, QStringList{QStringLiteral("clip.avi")});
    EXPECT_EQ(everything, (QStringList{QStringLiteral("README"), QStringLiteral("clip.avi"),
                                       QStringLiteral("notes.txt")}));
    resetAppState();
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
