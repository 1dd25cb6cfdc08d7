/*
 * Drives the main window through its widgets, actions and keys, and checks what it shows, what it
 * stores in the settings and what it asks of the desktop. openMainWindow builds the window from
 * m_app, so settings, presets and fonts that should affect the start are set before it. The
 * scripted desktop answers the dialogs from queues and records messages, opened addresses and
 * dialog starts, which the tests count. Where the window system delivers a change later, as with
 * moves and resizes, the checks wait with QTRY macros instead of comparing at once.
 */
#include "mainwindow/gui/MainWindowFixture.h"
#include "presets/LoadedPresets.h"
#include "presets/gui/AdvancedEditor.h"

#include "support/NamedChild.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, StartsWithTheStoredDestinationOnlyWhenTheSettingsFileExisted) {
    // Index 1 counts only if the settings file was there; without it the window starts at the
    // first destination. Index 9 is beyond the three destinations, 0 to 2, and falls back to the
    // first as well.
    struct Case {
        bool existed;
        qint16 destIndex;
        const char* destination;
        const char* firstPreset;
    } cases[] = {
        {true, 1, "MP3 Audio", "Good"},
        {false, 1, "Phone", "Small"},
        {true, 9, "Phone", "Small"},
    };
    for (const Case& c : cases) {
        // Each round needs presets that no earlier window has used or changed.
        m_app.presets = LoadedPresets(m_app.product, m_app.folders); // read again
        m_app.settings.setFileExisted(c.existed);
        m_app.settings.setDestinationIndex(c.destIndex);
        openMainWindow();
        EXPECT_EQ(named<QComboBox>(*main, "cmbDestination")->currentText(),
                  QString::fromLatin1(c.destination));
        EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->currentText(),
                  QString::fromLatin1(c.firstPreset));
        ASSERT_TRUE(main->currentPreset());
        EXPECT_EQ(main->currentPreset()->name, QString::fromLatin1(c.firstPreset));
        // The settings follow what is really selected: a stored 9 has become 0 by now.
        EXPECT_EQ(m_app.settings.destinationIndex(),
                  named<QComboBox>(*main, "cmbDestination")->currentIndex());
        // The editor exists from the first preset selection on and shows that preset.
        EXPECT_FALSE(main->advancedEditor()->isVisible());
        EXPECT_EQ(main->windowTitle(), m_app.product.name);
    }
    EXPECT_EQ(named<QComboBox>(*main, "cmbDestination")->count(), 3);
}

TEST_F(MainWindowTest, ChoosingTheSameDestinationKeepsThePresetAndAnotherOneStartsAtItsFirst) {
    openMainWindow();
    named<QComboBox>(*main, "cmbPresets")->setCurrentIndex(1);
    EXPECT_EQ(main->currentPreset()->name, QStringLiteral("Large"));

    named<QComboBox>(*main, "cmbDestination")
        ->setCurrentIndex(0); // already selected: no change event
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->currentText(), QStringLiteral("Large"));

    // An edit lasts across a switch away and back; the switch back starts at the first preset.
    auto edited = std::make_shared<Preset>(*main->currentPreset());
    edited->frameRate = QStringLiteral("15");
    main->updateCurrentPreset(edited, true);
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(1);
    EXPECT_EQ(m_app.settings.destinationIndex(), 1);
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->currentText(), QStringLiteral("Good"));
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(0);
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->currentText(), QStringLiteral("Small"));
    // Compares shared pointers, so it asks for the very object handed over above. A preset read
    // again from its file would fail even with the same values.
    EXPECT_EQ(main->presetNamed(QStringLiteral("Large")), edited);
}

TEST_F(MainWindowTest, ABrokenLibraryShowsItsMessageOnceAndAnEmptyPresetList) {
    openMainWindow();
    // The third destination is the one whose library cannot be read. The list is then empty and
    // the current preset null, so code that uses currentPreset() must allow for that.
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(2);
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->count(), 0);
    EXPECT_FALSE(main->currentPreset());
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.startsWith(
        QStringLiteral("Failed to load presets. Please reinstall this software.\r\n")));
    // Going away first is needed, as choosing the selected entry again raises no change event. The
    // count stays at 1, so the second visit shows no new message.
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(0);
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(2);
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->count(), 0);
    EXPECT_EQ(desktop.messages.size(), 1);
}

TEST_F(MainWindowTest, OutputFolderBoxFollowsItsRuleAndOnlyAPickedFolderIsRemembered) {
    // The ending slash is there to be taken off: the box shows "/srv/videos".
    m_app.settings.setOutputFolder(QStringLiteral("/srv/videos/"));
    openMainWindow();
    EXPECT_EQ(named<QLineEdit>(*main, "txtOutput")->text(), QStringLiteral("/srv/videos"));

    // A picked folder is shown by the rule and remembered as picked; the root stays whole.
    struct Case {
        const char* picked;
        const char* shown;
    } cases[] = {
        {"/media/disk/", "/media/disk"}, {"/", "/"}, {"/home/me/My Videos", "/home/me/My Videos"}};
    for (const Case& c : cases) {
        desktop.folderAnswers.enqueue(QString::fromUtf8(c.picked));
        named<QAction>(*main, "menuSelectFolder")->trigger();
        EXPECT_EQ(named<QLineEdit>(*main, "txtOutput")->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(m_app.settings.outputFolder(), QString::fromUtf8(c.picked));
    }
    // No answer is queued now, which acts as a cancelled dialog: the box keeps the last picked
    // folder.
    named<QAction>(*main, "menuSelectFolder")->trigger(); // cancelled
    EXPECT_EQ(named<QLineEdit>(*main, "txtOutput")->text(), QStringLiteral("/home/me/My Videos"));

    // Typed text is ruled when the typing is done, and never remembered.
    main->show();
    named<QLineEdit>(*main, "txtOutput")->setFocus();
    // Selects the old text so that the typing replaces it.
    named<QLineEdit>(*main, "txtOutput")->selectAll();
    QTest::keyClicks(named<QLineEdit>(*main, "txtOutput"), QStringLiteral(" /tmp/typed dir/ "));
    // While typing goes on the blanks and the slash stay, since correcting them at each key would
    // get in the user's way. Return ends the typing, and the text is then trimmed.
    EXPECT_EQ(named<QLineEdit>(*main, "txtOutput")->text(), QStringLiteral(" /tmp/typed dir/ "));
    QTest::keyClick(named<QLineEdit>(*main, "txtOutput"), Qt::Key_Return);
    EXPECT_EQ(named<QLineEdit>(*main, "txtOutput")->text(), QStringLiteral("/tmp/typed dir"));
    // Still the last picked folder; the typed one is used but not stored.
    EXPECT_EQ(m_app.settings.outputFolder(), QStringLiteral("/home/me/My Videos"));

    named<QAction>(*main, "menuOpenFolder")->trigger();
    ASSERT_EQ(desktop.openedUrls.size(), 1);
    EXPECT_EQ(desktop.openedUrls.first(), QUrl::fromLocalFile(QStringLiteral("/tmp/typed dir")));
    EXPECT_TRUE(desktop.messages.isEmpty());
    // The desktop now reports failure, so the same command that opened the folder silently above
    // has to explain itself.
    desktop.openUrlResult = false; // no file manager took it
    named<QAction>(*main, "menuOpenFolder")->trigger();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages.first().text,
              QStringLiteral("Can't open the folder \"/tmp/typed dir\"."));
}

TEST_F(MainWindowTest, AnOutputFolderThatWouldChangeOnTheWayIsRefusedNotChanged) {
    m_app.settings.setOutputFolder(QStringLiteral("/srv/videos"));
    openMainWindow();
    const QString blank = path(QStringLiteral("videos "));
    // The folder really exists, so a refusal can only be about its name. Trimming the blank would
    // lead to a different folder.
    ASSERT_TRUE(QDir().mkpath(blank));
    // What a folder dialog gives for a name whose bytes are not UTF-8.
    const QString undecodable = path(QStringLiteral("videos\uFFFD"));
    const struct {
        const char* name;
        QString picked;
        const char* says;
    } cases[] = {
        {"trailing blank", blank, "begins or ends with a blank"},
        {"leading blank", u' ' + path(QStringLiteral("x")), "begins or ends with a blank"},
        {"not UTF-8", undecodable, "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        // Emptied in each round, so the one message expected belongs to this case.
        desktop.messages.clear();
        desktop.folderAnswers.enqueue(c.picked);
        named<QAction>(*main, "menuSelectFolder")->trigger();
        ASSERT_EQ(desktop.messages.size(), 1) << c.name;
        EXPECT_TRUE(desktop.messages.first().text.contains(QString::fromLatin1(c.says)))
            << c.name << desktop.messages.first().text.toStdString();
        // A refusal leaves both the box and the stored folder as they were.
        EXPECT_EQ(named<QLineEdit>(*main, "txtOutput")->text(), QStringLiteral("/srv/videos"))
            << c.name;
        EXPECT_EQ(m_app.settings.outputFolder(), QStringLiteral("/srv/videos")) << c.name;
    }
    // Typed, the undecodable name is not made as another folder either.
    desktop.messages.clear();
    // setText puts the name in without any typing, so it is Convert that has to catch it, before
    // it creates a folder.
    named<QLineEdit>(*main, "txtOutput")->setText(undecodable);
    QTest::mouseClick(named<QPushButton>(*main, "btnConvert"), Qt::LeftButton);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.contains(QStringLiteral("not valid UTF-8")));
    EXPECT_FALSE(QFileInfo::exists(undecodable));
}

TEST_F(MainWindowTest, ToolbarOpensTheAddressesThroughTheDesktop) {
    openMainWindow();
    EXPECT_EQ(named<QAction>(*main, "Home")->toolTip(), QStringLiteral("Visit our home site."));
    named<QAction>(*main, "Home")->trigger();
    named<QAction>(*main, "Help")->trigger();
    ASSERT_EQ(desktop.openedUrls.size(), 2);
    EXPECT_EQ(desktop.openedUrls.at(0), QUrl(m_app.product.homeUrl));
    // The help page is a local file: its path is the program folder and the product's help path
    // joined directly, with no separator added.
    EXPECT_EQ(desktop.openedUrls.at(1),
              QUrl::fromLocalFile(m_app.folders.programFolder + m_app.product.helpUrl));
}

TEST_F(MainWindowTest, AdvancedEditorDocksAtTheRightEdgeAndTheButtonFollowsIt) {
    openMainWindow();
    // Placed before it is shown, so the editor has to dock at a position that is not the default.
    main->move(100, 80);
    main->show();
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    AdvancedEditor* editor = main->advancedEditor();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(main->advancedShown());
    EXPECT_EQ(named<QPushButton>(*main, "btnAdvanced")->text(), QStringLiteral("Advanced <<"));
    EXPECT_TRUE(named<QPushButton>(*main, "btnAdvanced")->isChecked());
    // For a window, x() and y() include the frame, so the frame's full width is added to reach its
    // outer right edge. With a frame 600 wide at 100, 80 the editor belongs at 700, 80.
    EXPECT_EQ(editor->pos(), QPoint(main->x() + main->frameGeometry().width(), main->y()));

    // Moving the main window drags the editor along, hidden or not.
    main->move(140, 90);
    // The editor moves when the main window's move event arrives, which may be after move()
    // returns, so this waits.
    QTRY_COMPARE(editor->pos(), QPoint(main->x() + main->frameGeometry().width(), main->y()));

    // The editor's own Cancel hides it; the button follows.
    QTest::mouseClick(named<QPushButton>(*editor, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(main->advancedShown());
    EXPECT_EQ(named<QPushButton>(*main, "btnAdvanced")->text(), QStringLiteral("Advanced >>"));
    EXPECT_FALSE(named<QPushButton>(*main, "btnAdvanced")->isChecked());
    // The editor is hidden now but still has to follow, so that it opens in the right place next
    // time.
    main->move(60, 70);
    QTRY_COMPARE(editor->pos(), QPoint(main->x() + main->frameGeometry().width(), main->y()));

    // The same button shows and hides: the first click brings the editor back, the second puts it
    // away and turns the caption round again.
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    EXPECT_TRUE(editor->isVisible());
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(named<QPushButton>(*main, "btnAdvanced")->text(), QStringLiteral("Advanced >>"));
}

// The window opens at its usual size and layout; made larger, the file list takes the room, and
// the editor stays against its right edge.
TEST_F(MainWindowTest, ResizingGivesTheRoomToTheFileList) {
    openMainWindow();
    // Equal limits would mean a window of fixed size.
    EXPECT_NE(main->minimumSize(), main->maximumSize());
    EXPECT_TRUE(main->windowFlags() & Qt::WindowMaximizeButtonHint);
    main->show();
    // Sizes are settled only once the window is on the screen, so they are not read before this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    EXPECT_GE(named<QTreeView>(*main, "listFiles")->width(), 400);
    EXPECT_GE(named<QTreeView>(*main, "listFiles")->height(), 220);
    EXPECT_LE(main->frameGeometry().height(), main->screen()->availableGeometry().height());

    // The sizes before the change. The list must gain exactly what the window gains, for example
    // from 400 by 220 to 520 by 310, which leaves nothing for the other widgets; Convert keeps its
    // size.
    const QSize list = named<QTreeView>(*main, "listFiles")->size();
    const QSize converts = named<QPushButton>(*main, "btnConvert")->size();
    main->resize(main->size() + QSize(120, 90));
    QTRY_COMPARE(named<QTreeView>(*main, "listFiles")->size(), list + QSize(120, 90));
    EXPECT_EQ(named<QPushButton>(*main, "btnConvert")->size(), converts);
    QTRY_COMPARE(main->advancedEditor()->pos(),
                 QPoint(main->x() + main->frameGeometry().width(), main->y()));
    // It shrinks below its usual size too, down to a short list.
    main->resize(main->minimumSizeHint());
    // The list starts at a height of at least 220, so a smaller value shows that this is no lower
    // limit.
    QTRY_VERIFY(named<QTreeView>(*main, "listFiles")->height() < 220);
}

// With a large font (or scale factor) the usual size would not fit the screen: the window fits
// it, Convert stays in view and the frames above it scroll.
TEST_F(MainWindowTest, NeverOpensLargerThanTheScreen) {
    const QFont usualFont = QApplication::font();
    QFont large = usualFont;
    large.setPointSizeF(usualFont.pointSizeF() * 2.5);
    // Has to come before openMainWindow, because the fit is checked on a window that opens with
    // the large font already in force.
    QApplication::setFont(large);
    openMainWindow();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const QRect free = main->screen()->availableGeometry();
    EXPECT_LE(main->height(), free.height());
    EXPECT_LE(main->width(), free.width());
    // The button's position counts from its parent, so its corner is mapped to the window before
    // asking whether the window holds all of it.
    const QRect convert(named<QPushButton>(*main, "btnConvert")->mapTo(main.get(), QPoint()),
                        named<QPushButton>(*main, "btnConvert")->size());
    EXPECT_TRUE(main->rect().contains(convert));
    auto* frames = main->findChild<QScrollArea*>(QStringLiteral("framesScroller"));
    ASSERT_TRUE(frames);
    // A scroll bar maximum above 0 means that the content is taller than the area showing it, so
    // the frames scroll instead of pushing the window past the screen.
    QTRY_VERIFY(frames->verticalScrollBar()->maximum() > 0);
    // The window goes before the usual font returns, so it does not have to lay itself out again
    // for nothing.
    main.reset();
    QApplication::setFont(usualFont);
}

// Every command has a key of its own; none takes a key the list or the text box uses itself.
TEST_F(MainWindowTest, EveryCommandHasAKeyOfItsOwn) {
    openMainWindow();
    QMap<QString, QString> commandOfKey;
    // Fails for a command without a key and for a key already noted. If two commands used Ctrl+O,
    // the second would find the first under that text and the message would name both.
    auto note = [&](const QString& command, const QKeySequence& keys) {
        EXPECT_FALSE(keys.isEmpty()) << command.toStdString();
        const QString key = keys.toString();
        EXPECT_FALSE(commandOfKey.contains(key))
            << key.toStdString() << ": " << command.toStdString() << " and "
            << commandOfKey.value(key).toStdString();
        commandOfKey.insert(key, command);
    };
    for (QAction* action :
         {named<QAction>(*main, "menuAdd"), named<QAction>(*main, "menuAddFolder"),
          named<QAction>(*main, "menuRemoveAll"), named<QAction>(*main, "menuSelectFolder"),
          named<QAction>(*main, "menuOpenFolder"), named<QAction>(*main, "Settings"),
          named<QAction>(*main, "Help")})
        note(action->objectName(), action->shortcut());
    for (QPushButton* button :
         {named<QPushButton>(*main, "btnEdit"), named<QPushButton>(*main, "btnUp"),
          named<QPushButton>(*main, "btnDown"), named<QPushButton>(*main, "btnAdvanced"),
          named<QPushButton>(*main, "btnConvert"), named<QPushButton>(*main, "btnStopChecking")})
        note(button->objectName(), button->shortcut());
    // These are the keys of text editing and of moving in the list. A shortcut of the window on
    // one of them would take it away from the widget with the focus.
    for (const char* taken : {"Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Z", "Ctrl+E", "Ctrl+K",
                              "Ctrl+Up", "Ctrl+Down", "Del", "Return"})
        EXPECT_FALSE(commandOfKey.contains(QString::fromLatin1(taken))) << taken;
    // The list's menu shows the keys that add and remove.
    EXPECT_EQ(named<QAction>(*main, "menuAdd")->shortcut(), QKeySequence(QKeySequence::Open));
    // Del is on the list above and yet belongs to removing, so this action is left out of the loop
    // and checked by itself.
    EXPECT_EQ(named<QAction>(*main, "menuRemove")->shortcut(), QKeySequence(Qt::Key_Delete));

    // The keys work from anywhere in the window.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // The keys go to the list, not to the buttons they stand for, so each one has to be found by
    // the window.
    named<QTreeView>(*main, "listFiles")->setFocus();
    QTest::keyClick(named<QTreeView>(*main, "listFiles"), Qt::Key_O, Qt::ControlModifier);
    // The scripted desktop notes each dialog it is asked to open, so a count of 1 proves that the
    // key reached the command.
    EXPECT_EQ(desktop.openFileStarts.size(), 1);
    QTest::keyClick(named<QTreeView>(*main, "listFiles"), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(desktop.folderStarts.size(), 1);
    putFiles({QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi")});
    QTest::keyClick(named<QTreeView>(*main, "listFiles"), Qt::Key_Down, Qt::AltModifier);
    // Alt+Down moved a.avi below b.avi. The next key asks for information and gets that of a.avi,
    // so the selection went along with the moved row.
    QTRY_COMPARE(listedPaths(), (QStringList{"/v/b.avi", "/v/a.avi"}));
    QTest::keyClick(named<QTreeView>(*main, "listFiles"), Qt::Key_I, Qt::ControlModifier);
    QTRY_COMPARE(videoInfoShown, QStringList{QStringLiteral("info of /v/a.avi")});
    // Ctrl+A selects all rows and adds nothing.
    QTest::keyClick(named<QTreeView>(*main, "listFiles"), Qt::Key_A, Qt::ControlModifier);
    // selectedRows() counts from 1, so two files give 1 and 2. The number of file dialogs must
    // still be 1, which shows that Ctrl+A did not also start adding.
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2}));
    EXPECT_EQ(desktop.openFileStarts.size(), 1);
    QTest::keyClick(named<QTreeView>(*main, "listFiles"), Qt::Key_Delete,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(listedPaths().isEmpty());
}

// Return presses the button that has the focus, as Space does.
TEST_F(MainWindowTest, ReturnPressesTheFocusedButton) {
    openMainWindow();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // With nothing selected, Edit answers with a message, which is enough to tell that the button
    // was pressed.
    named<QPushButton>(*main, "btnEdit")->setFocus();
    QTest::keyClick(named<QPushButton>(*main, "btnEdit"), Qt::Key_Return);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages.first().text, QStringLiteral("No video file selected."));
    // Enter on the number pad is a different key from Return, with a modifier of its own, so it is
    // tried separately.
    QTest::keyClick(named<QPushButton>(*main, "btnAdd"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(desktop.openFileStarts.size(), 1);
    // The toolbar's buttons too.
    auto* home = qobject_cast<QToolButton*>(
        named<QToolBar>(*main, "mainToolbar")->widgetForAction(named<QAction>(*main, "Home")));
    ASSERT_TRUE(home);
    QTest::keyClick(home, Qt::Key_Return);
    EXPECT_EQ(desktop.openedUrls.size(), 1);
}

TEST_F(MainWindowTest, ConvertMakesTheOutputFolderOrSaysWhyItCannot) {
    openMainWindow();
    // None of the three levels exists, so Convert has to make the parents as well.
    const QString missing = path(QStringLiteral("made/by/convert"));
    named<QLineEdit>(*main, "txtOutput")->setText(missing);
    QTest::mouseClick(named<QPushButton>(*main, "btnConvert"), Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_TRUE(desktop.messages.isEmpty());

    // A plain file stands where a parent folder would be needed, so "file/sub" cannot be created
    // whatever rights the test runs with.
    QFile blocker(path(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    named<QLineEdit>(*main, "txtOutput")->setText(path(QStringLiteral("file/sub")));
    QTest::mouseClick(named<QPushButton>(*main, "btnConvert"), Qt::LeftButton);
    ASSERT_EQ(desktop.messages.size(), 1);
    // Only the start is compared; whatever the message says after the path is left open.
    EXPECT_TRUE(desktop.messages.first().text.startsWith(
        QStringLiteral("Can't create the output folder \"") + path(QStringLiteral("file/sub"))));
}

TEST_F(MainWindowTest, ClosingRunsTheExitSequence) {
    openMainWindow();
    int exits = 0;
    MainWindowLinks links;
    // Replaces the real exit sequence with a counter, so closing can be observed without ending
    // the test program.
    links.exitSequence = [&] { ++exits; };
    main->setLinks(links);
    main->show();
    EXPECT_TRUE(main->close());
    // Exactly one: zero would mean closing skipped the sequence, two that it ran twice for the
    // same close.
    EXPECT_EQ(exits, 1);
}
