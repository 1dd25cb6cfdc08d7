/*
 * Starts the whole application from its built program folder and checks where the shipped style
 * sheet applies, which colours it uses and whether keyboard focus can be seen. SetUp clears saved
 * settings and shared state before starting, then lists two files; TearDown releases the window
 * before it resets the state. The tests look at live widgets, except the colour test, which reads
 * the sheet as text.
 */
#include "app/gui/modMain.h"
#include "base/AppState.h"
#include "conversion/clsVideoInfo.h"
#include "mainwindow/gui/frmMain.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The main window of the built program folder, with its shipped skin, and two files listed.
class Skin : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAppState();
        // Settings saved by an earlier test would otherwise still be there when the application
        // starts.
        QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
        ASSERT_TRUE(modMain::startApplication(QStringLiteral(QUORVANE_PROGRAM_DIR)));
        main = modMain::mainWindow();
        ASSERT_TRUE(main);
        for (const char* name : {"a.avi", "b.avi"}) {
            auto video = std::make_shared<clsVideoInfo>();
            // Entries go straight into the shared list with only a path, and nothing here creates
            // such files; the list just needs rows to show.
            video->filePath = QStringLiteral("/videos/") + QString::fromLatin1(name);
            appState().VideoList.append(video);
        }
        main->refreshFileList();
    }
    void TearDown() override {
        modMain::releaseMainWindow();
        resetAppState();
    }

    // Qt wraps a widget's style in this class when a style sheet applies to it. The class is
    // private to Qt, so it can only be recognised by its name.
    static bool skinned(const QWidget* widget) {
        return QLatin1String(widget->style()->metaObject()->className()) ==
               QLatin1String("QStyleSheetStyle");
    }

    ScriptedDesktop desktop;
    frmMain* main = nullptr;
};

} // namespace

TEST_F(Skin, DressesTheMainWindowAloneAndTheOtherWindowsKeepTheirOwnLookAndFonts) {
    EXPECT_TRUE(skinned(main->btnConvert));
    EXPECT_TRUE(skinned(main->listFiles));
    EXPECT_TRUE(skinned(main->menuBrowse)); // the window's own menus are part of it

    const QStringList others = {QStringLiteral("frmComplete"), QStringLiteral("frmProgress"),
                                QStringLiteral("frmAbout"),    QStringLiteral("frmEdit"),
                                QStringLiteral("frmSettings"), QStringLiteral("frmCustomPreset")};
    // Counts the windows found, so that one which was renamed or not created fails the test
    // instead of being passed over.
    int seen = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!others.contains(window->objectName()))
            continue;
        ++seen;
        EXPECT_FALSE(skinned(window)) << window->objectName().toStdString();
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            EXPECT_FALSE(skinned(button)) << window->objectName().toStdString();
            // A font size set by the sheet would reach the button but not its window, and the two
            // would differ.
            EXPECT_EQ(button->font().pointSizeF(), window->font().pointSizeF())
                << window->objectName().toStdString();
        }
    }
    EXPECT_EQ(seen, others.size());
    // Message boxes and dialogs owned by the main window too.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"), QStringLiteral("text"),
                    QMessageBox::Ok, main);
    // Qt passes a widget's style sheet on to its children, dialogs included, so a sheet set on the
    // main window itself would show up here.
    EXPECT_FALSE(skinned(&box));
}

TEST_F(Skin, TakesEveryColourFromThePalette) {
    QFile file(QStringLiteral(QUORVANE_PROGRAM_DIR) + QStringLiteral("/style.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString sheet = QString::fromUtf8(file.readAll());
    // Comments go first, so a colour named in one does not count. The match is the shortest
    // possible; a greedy one would swallow the rules between two comments.
    sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                    QRegularExpression::DotMatchesEverythingOption));
    // A fixed colour would leave text unreadable in one colour scheme or the other.
    const QRegularExpression fixed(QStringLiteral(
        ":[^;{}]*(#[0-9a-fA-F]{3,8}\\b|rgba?\\(|hsva?\\(|\\b(white|black|gray|grey)\\b)"));
    // The pattern needs a colon before the colour with no semicolon or brace between, so "color:
    // #fff" is found while a selector such as "#abc {" at the start of a rule is not.
    const QRegularExpressionMatch found = fixed.match(sheet);
    EXPECT_FALSE(found.hasMatch()) << found.captured(0).toStdString();
    // An empty sheet would pass the check above, so at least one palette colour must be present.
    EXPECT_TRUE(sheet.contains(QStringLiteral("palette(highlight)")));
}

TEST_F(Skin, KeyboardFocusShowsOnEveryControlThatTakesIt) {
    main->activateWindow();
    // Only a widget in the active window can have keyboard focus, so hasFocus below would fail
    // without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QStringList checked;
    for (QWidget* control : main->findChildren<QWidget*>()) {
        // Hidden or disabled controls cannot take focus, and one with a focus proxy hands it to
        // another widget, so its own picture need not change.
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisible() ||
            !control->isEnabled() || control->focusProxy())
            continue;
        // Focus rests on the window itself while the first picture is taken, so the control just
        // checked cannot affect it.
        main->setFocus();
        QCoreApplication::processEvents();
        ASSERT_FALSE(control->hasFocus());
        const QImage without = control->grab().toImage();
        // Tab is given as the reason because a style may draw its focus frame only for focus that
        // came from the keyboard.
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(control->hasFocus());
        // Controls without an object name are listed by class, which is how the toolbar's buttons
        // are counted below.
        const QString name = control->objectName().isEmpty()
                                 ? QString::fromLatin1(control->metaObject()->className())
                                 : control->objectName();
        EXPECT_TRUE(control->grab().toImage() != without)
            << name.toStdString() << " looks the same";
        checked.append(name);
    }
    // The toolbar's buttons and the file list are among them.
    EXPECT_EQ(checked.count(QStringLiteral("QToolButton")), 4) << checked.join(u' ').toStdString();
    EXPECT_TRUE(checked.contains(QStringLiteral("listFiles")));
    EXPECT_TRUE(checked.contains(QStringLiteral("btnConvert")));
    EXPECT_TRUE(checked.contains(QStringLiteral("cmbPresets")));
}
