/*
 * Starts the program from its built folder and checks how the main window looks on the screen:
 * which widgets the skin reaches, where its colours come from, and whether focus, fonts, drop-down
 * lists and icons stay readable. SetUp starts the application through GuiLifecycle and lists two
 * files, so the tests look at a window in use. Several tests judge by pixels, grabbing a widget
 * before and after a change or counting colours in the picture. The font and palette belong to the
 * whole application, so a test that changes one starts a new GuiLifecycle, fetches main again, and
 * puts the usual value back at its end.
 */
#include "app/gui/GuiLifecycle.h"
#include "mainwindow/FileListModel.h"
#include "mainwindow/gui/MainWindow.h"
#include "probe/VideoInfo.h"
#include "support/ScriptedDesktop.h"
#include "support/TestHome.h"

#include "support/NamedChild.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The main window of the built program folder, with its shipped skin, and two files listed.
class Skin : public ::testing::Test {
  protected:
    void SetUp() override {
        // Settings kept by an earlier run would steer this start, so their folder goes before
        // startApplication can read it.
        QDir(TestHome::configHome() + QStringLiteral("/Quorvane")).removeRecursively();
        ASSERT_TRUE(m_lifecycle->startApplication(QStringLiteral(QUORVANE_PROGRAM_DIR)));
        main = m_lifecycle->mainWindow();
        ASSERT_TRUE(main);
        for (const char* name : {"a.avi", "b.avi"}) {
            auto video = std::make_shared<VideoInfo>();
            video->filePath = QStringLiteral("/videos/") + QString::fromLatin1(name);
            main->fileList().append(video);
        }
        // The files were appended to the model directly, so the window is told to show them.
        main->refreshFileList();
    }
    void TearDown() override { m_lifecycle->releaseMainWindow(); }

    // Qt puts a style sheet into effect by giving the widget a style of the internal class
    // QStyleSheetStyle. That class has no public header, so a cast is not possible and the class
    // name is compared instead.
    static bool skinned(const QWidget* widget) {
        return QLatin1String(widget->style()->metaObject()->className()) ==
               QLatin1String("QStyleSheetStyle");
    }

    // Declared before m_lifecycle, so it is built first and destroyed last: the scripted desktop
    // is there for the lifecycle's whole life.
    ScriptedDesktop desktop;
    std::unique_ptr<GuiLifecycle> m_lifecycle = std::make_unique<GuiLifecycle>();
    // Borrowed from m_lifecycle. After the lifecycle is replaced, it has to be fetched again
    // before use.
    MainWindow* main = nullptr;
};

} // namespace

TEST_F(Skin, DressesTheMainWindowAloneAndTheOtherWindowsKeepTheirOwnLookAndFonts) {
    EXPECT_TRUE(skinned(named<QPushButton>(*main, "btnConvert")));
    EXPECT_TRUE(skinned(named<QTreeView>(*main, "listFiles")));
    EXPECT_TRUE(
        skinned(named<QMenu>(*main, "menuBrowse"))); // the window's own menus are part of it

    const QStringList others = {QStringLiteral("CompletionWindow"), QStringLiteral("ProgressWindow"),
                                QStringLiteral("AboutWindow"),    QStringLiteral("TextWindow"),
                                QStringLiteral("SettingsWindow"), QStringLiteral("AdvancedEditor")};
    // Counts the windows found, so the loop cannot pass by finding nothing: with one of the six
    // missing or renamed, 5 is compared with 6 and the test fails.
    int seen = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!others.contains(window->objectName()))
            continue;
        ++seen;
        EXPECT_FALSE(skinned(window)) << window->objectName().toStdString();
        // The buttons are checked apart from their window because a sheet can reach a child
        // without dressing its parent. The equal font size shows that the larger Convert text has
        // not leaked into these windows.
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            EXPECT_FALSE(skinned(button)) << window->objectName().toStdString();
            EXPECT_EQ(button->font().pointSizeF(), window->font().pointSizeF())
                << window->objectName().toStdString();
        }
    }
    EXPECT_EQ(seen, others.size());
    // Message boxes and dialogs owned by the main window too.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvane"), QStringLiteral("text"),
                    QMessageBox::Ok, main);
    // Qt hands a widget's style sheet down to its children, and a dialog owned by the window is
    // one of them. Ownership alone must not bring the skin along.
    EXPECT_FALSE(skinned(&box));
}

TEST_F(Skin, TakesEveryColourFromThePalette) {
    QFile file(QStringLiteral(QUORVANE_PROGRAM_DIR) + QStringLiteral("/style.qss"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString sheet = QString::fromUtf8(file.readAll());
    // Comments go first, since one that mentions a colour would count as a use of it. The lazy
    // match ends at the first closing mark, and the dot option lets a comment span several lines.
    sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                    QRegularExpression::DotMatchesEverythingOption));
    // A fixed colour would leave text unreadable in one colour scheme or the other.
    const QRegularExpression fixed(QStringLiteral(
        ":[^;{}]*(#[0-9a-fA-F]{3,8}\\b|rgba?\\(|hsva?\\(|\\b(white|black|gray|grey)\\b)"));
    // The pattern wants a colon before the colour with no semicolon or brace between them. So
    // "color: #fff" is found, while an id selector such as "#add {" after a closing brace is not.
    // On failure the message shows the text from that colon on.
    const QRegularExpressionMatch found = fixed.match(sheet);
    EXPECT_FALSE(found.hasMatch()) << found.captured(0).toStdString();
    // An empty sheet has no fixed colours either; this line makes sure there are real rules to
    // judge.
    EXPECT_TRUE(sheet.contains(QStringLiteral("palette(highlight)")));
}

TEST_F(Skin, KeyboardFocusShowsOnEveryControlThatTakesIt) {
    // A widget has the focus only while its window is the active one, so hasFocus() below would
    // fail without this wait.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QStringList checked;
    for (QWidget* control : main->findChildren<QWidget*>()) {
        // Leaves out what Tab cannot reach: hidden and disabled controls, and those that pass
        // their focus on to a proxy.
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisible() ||
            !control->isEnabled() || control->focusProxy())
            continue;
        // Takes the focus away from the control first. Otherwise the one that already had it would
        // be pictured with its focus mark both times and seem to show no difference.
        main->setFocus();
        QCoreApplication::processEvents();
        ASSERT_FALSE(control->hasFocus());
        const QImage without = control->grab().toImage();
        // The reason matters: a style may draw its focus mark for keyboard focus only.
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(control->hasFocus());
        // Toolbar buttons carry no object name, so they go into the list under their class name,
        // which is what the count of QToolButton below relies on.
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

// The main window's text is the desktop's size (Convert a little larger), as in the other
// windows; no size is forced on it.
TEST_F(Skin, FollowsTheDesktopsFontSize) {
    // The size is raised by 3 points before the new start, so a size fixed in the skin would show
    // up as a difference: with a desktop font of 10, the controls must report 13.
    QFont desktopFont = QApplication::font();
    desktopFont.setPointSizeF(desktopFont.pointSizeF() + 3);
    QApplication::setFont(desktopFont);
    // The new lifecycle is built before the old one is destroyed. From here until it is fetched
    // again, main must not be used.
    m_lifecycle = std::make_unique<GuiLifecycle>(); // a new run
    ASSERT_TRUE(m_lifecycle->startApplication(QStringLiteral(QUORVANE_PROGRAM_DIR)));
    main = m_lifecycle->mainWindow();
    const QWidget* const controls[] = {
        named<QTreeView>(*main, "listFiles"), named<QComboBox>(*main, "cmbPresets"),
        named<QLineEdit>(*main, "txtOutput"), named<QPushButton>(*main, "btnAdd"),
        named<QLabel>(*main, "lblDestination")};
    for (const QWidget* control : controls)
        EXPECT_EQ(control->font().pointSizeF(), desktopFont.pointSizeF())
            << control->objectName().toStdString();
    EXPECT_GT(named<QPushButton>(*main, "btnConvert")->font().pointSizeF(),
              desktopFont.pointSizeF());
    EXPECT_TRUE(named<QPushButton>(*main, "btnConvert")->font().bold());
    // The font outlives this test in the running process, so the 3 points are taken off again for
    // the tests after it.
    desktopFont.setPointSizeF(desktopFont.pointSizeF() - 3);
    QApplication::setFont(desktopFont);
}

// The open list of a drop-down shows all its rows (up to its limit), and its current row in
// the palette's highlight colours, in a light colour scheme as in a dark one.
TEST_F(Skin, DropDownListsShowTheirRowsAndAReadableCurrentRow) {
    // The style may shade a colour a little.
    auto near = [](const QColor& a, const QColor& b) {
        // Each channel may be off by up to 23. Against a red of 61, a pixel with 80 still counts
        // and one with 85 does not.
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
               std::abs(a.blue() - b.blue()) < 24;
    };
    for (const bool dark : {false, true}) {
        // The light round uses the style's standard palette as it is; the dark round overwrites
        // eight roles of it. Without a colour group, setColor changes the active, inactive and
        // disabled colours alike.
        QPalette scheme = QApplication::style()->standardPalette();
        if (dark) {
            scheme.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
            scheme.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
            scheme.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
            scheme.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
            scheme.setColor(QPalette::Button, QColor(0x38, 0x38, 0x38));
            scheme.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
            scheme.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
            scheme.setColor(QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
        }
        // The program started under this colour scheme.
        m_lifecycle = std::make_unique<GuiLifecycle>(); // a new run
        // Set before startApplication, so the window is built with these colours and not switched
        // to them later.
        QApplication::setPalette(scheme);
        ASSERT_TRUE(m_lifecycle->startApplication(QStringLiteral(QUORVANE_PROGRAM_DIR)));
        main = m_lifecycle->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        for (QComboBox* list :
             {named<QComboBox>(*main, "cmbDestination"), named<QComboBox>(*main, "cmbPresets")}) {
            list->showPopup();
            QAbstractItemView* rows = list->view();
            QTRY_VERIFY(rows->isVisible());
            // Three entries under a limit of 10 give 3, so row 2 is measured; forty entries give
            // 10, and row 9 is the last that must fit without scrolling.
            const int shown = std::min(list->count(), list->maxVisibleItems());
            // With a single row, a list cut off after its first row would pass unnoticed.
            ASSERT_GT(shown, 1) << list->objectName().toStdString();
            const QRect last = rows->visualRect(rows->model()->index(shown - 1, 0));
            EXPECT_LE(last.bottom(), rows->viewport()->height())
                << list->objectName().toStdString() << (dark ? " dark" : " light");
            const QRect current = rows->visualRect(rows->currentIndex());
            // On a scaled screen the picture has more pixels than the rectangle it was taken from,
            // so the counts below use the picture's own size.
            const QImage picture = rows->viewport()->grab(current).toImage();
            int highlighted = 0;
            int asText = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor pixel = picture.pixelColor(x, y);
                    // Both counts are needed: the first proves that the row is painted in the
                    // highlight colour, the second that something readable stands on it. In the
                    // dark scheme the highlight has lightness (61 + 233) / 2 = 147. Text of 16 is
                    // 131 away and counts, while the ordinary light text of 238 is 91 away and
                    // does not.
                    highlighted += near(pixel, scheme.color(QPalette::Highlight)) ? 1 : 0;
                    // Text stands out from the highlight.
                    asText += std::abs(pixel.lightness() -
                                       scheme.color(QPalette::Highlight).lightness()) > 100
                                  ? 1
                                  : 0;
                }
            // More than half the row has to be highlight: for 200 by 20 pixels, at least 2001 of
            // 4000.
            EXPECT_GT(highlighted, picture.width() * picture.height() / 2)
                << list->objectName().toStdString() << (dark ? " dark" : " light");
            EXPECT_GT(asText, 0) << list->objectName().toStdString() << (dark ? " dark" : " light");
            list->hidePopup();
        }
    }
    QApplication::setPalette(QApplication::style()->standardPalette());
}

// The shipped toolbar and arrow icons have dark outlines: on a dark palette they are drawn
// light, so they stay visible.
TEST_F(Skin, ToolbarIconsStayVisibleOnADarkPalette) {
    if (QIcon::hasThemeIcon(QStringLiteral("go-home")))
        GTEST_SKIP() << "the desktop's theme gives the icons";
    // Draws the icon anew at each call, so a call after the palette change gives the new look.
    auto picture = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    // Where each icon is darkest on the light palette: its outline.
    auto darkestPoint = [](const QImage& image) {
        QPoint at;
        // One above the highest lightness, so the first solid pixel is taken whatever its colour.
        // Pixels with an alpha of 200 or less are passed over, as soft edges and the empty
        // background would blur the result. With no solid pixel the point stays at 0, 0.
        int darkest = 256;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() > 200 && pixel.lightness() < darkest) {
                    darkest = pixel.lightness();
                    at = QPoint(x, y);
                }
            }
        return at;
    };
    const QList<QAction*> tools{named<QAction>(*main, "Home"), named<QAction>(*main, "Settings"),
                                named<QAction>(*main, "Help"), named<QAction>(*main, "About")};
    // The light pictures have to be taken before the window's palette changes below; they also
    // tell where to look in the dark ones.
    QList<QImage> light;
    for (QAction* tool : tools)
        light.append(picture(tool->icon()));
    light.append(picture(named<QPushButton>(*main, "btnUp")->icon()));

    // Only the window colour is darkened, and only on this window, not on the application. That
    // alone has to be enough to turn the icons light.
    QPalette dark = main->palette();
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
    main->setPalette(dark);
    // The icons are asked for again, so the check holds whether the window puts in new icons or
    // the old ones draw themselves differently.
    QList<QImage> onDark;
    for (QAction* tool : tools)
        onDark.append(picture(tool->icon()));
    onDark.append(picture(named<QPushButton>(*main, "btnUp")->icon()));
    for (qsizetype i = 0; i < light.size(); ++i) {
        // Both pictures are read at the same point, found in the light one. The limits mirror each
        // other, 255 - 110 = 145: an outline of lightness 40 on light that becomes 215 on dark
        // passes. Index 4 is the arrow of btnUp; the ones before it are the toolbar's.
        const QPoint outline = darkestPoint(light.at(i));
        EXPECT_LT(light.at(i).pixelColor(outline).lightness(), 110) << i;
        EXPECT_GT(onDark.at(i).pixelColor(outline).lightness(), 145) << i;
    }
}
