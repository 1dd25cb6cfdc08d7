#include "mainwindow/gui/MainWindowFixture.h"
#include "presets/LoadedPresets.h"
#include "presets/gui/AdvancedEditor.h"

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
        m_app.presets = LoadedPresets(m_app.product, m_app.folders); // read again
        m_app.settings.setFileExisted(c.existed);
        m_app.settings.setDestinationIndex(c.destIndex);
        openMainWindow();
        EXPECT_EQ(main->cmbDestination->currentText(), QString::fromLatin1(c.destination));
        EXPECT_EQ(main->cmbPresets->currentText(), QString::fromLatin1(c.firstPreset));
        ASSERT_TRUE(main->currentPreset());
        EXPECT_EQ(main->currentPreset()->name, QString::fromLatin1(c.firstPreset));
        EXPECT_EQ(m_app.settings.destinationIndex(), main->cmbDestination->currentIndex());
        // The editor exists from the first preset selection on and shows that preset.
        EXPECT_FALSE(main->customPreset()->isVisible());
        EXPECT_EQ(main->windowTitle(), m_app.product.name);
    }
    EXPECT_EQ(main->cmbDestination->count(), 3);
}

TEST_F(MainWindowTest, ChoosingTheSameDestinationKeepsThePresetAndAnotherOneStartsAtItsFirst) {
    openMainWindow();
    main->cmbPresets->setCurrentIndex(1);
    EXPECT_EQ(main->currentPreset()->name, QStringLiteral("Large"));

    main->cmbDestination->setCurrentIndex(0); // already selected: no change event
    EXPECT_EQ(main->cmbPresets->currentText(), QStringLiteral("Large"));

    // An edit lasts across a switch away and back; the switch back starts at the first preset.
    auto edited = std::make_shared<Preset>(*main->currentPreset());
    edited->frameRate = QStringLiteral("15");
    main->updateCurrentPreset(edited, true);
    main->cmbDestination->setCurrentIndex(1);
    EXPECT_EQ(m_app.settings.destinationIndex(), 1);
    EXPECT_EQ(main->cmbPresets->currentText(), QStringLiteral("Good"));
    main->cmbDestination->setCurrentIndex(0);
    EXPECT_EQ(main->cmbPresets->currentText(), QStringLiteral("Small"));
    EXPECT_EQ(main->presetNamed(QStringLiteral("Large")), edited);
}

TEST_F(MainWindowTest, ABrokenLibraryShowsItsMessageOnceAndAnEmptyPresetList) {
    openMainWindow();
    main->cmbDestination->setCurrentIndex(2);
    EXPECT_EQ(main->cmbPresets->count(), 0);
    EXPECT_FALSE(main->currentPreset());
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.startsWith(
        QStringLiteral("Failed to load presets. Please reinstall this software.\r\n")));
    main->cmbDestination->setCurrentIndex(0);
    main->cmbDestination->setCurrentIndex(2);
    EXPECT_EQ(main->cmbPresets->count(), 0);
    EXPECT_EQ(desktop.messages.size(), 1);
}

TEST_F(MainWindowTest, OutputFolderBoxFollowsItsRuleAndOnlyAPickedFolderIsRemembered) {
    m_app.settings.setOutputFolder(QStringLiteral("/srv/videos/"));
    openMainWindow();
    EXPECT_EQ(main->txtOutput->text(), QStringLiteral("/srv/videos"));

    // A picked folder is shown by the rule and remembered as picked; the root stays whole.
    struct Case {
        const char* picked;
        const char* shown;
    } cases[] = {
        {"/media/disk/", "/media/disk"}, {"/", "/"}, {"/home/me/My Videos", "/home/me/My Videos"}};
    for (const Case& c : cases) {
        desktop.folderAnswers.enqueue(QString::fromUtf8(c.picked));
        main->menuSelectFolder->trigger();
        EXPECT_EQ(main->txtOutput->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(m_app.settings.outputFolder(), QString::fromUtf8(c.picked));
    }
    main->menuSelectFolder->trigger(); // cancelled
    EXPECT_EQ(main->txtOutput->text(), QStringLiteral("/home/me/My Videos"));

    // Typed text is ruled when the typing is done, and never remembered.
    main->show();
    main->txtOutput->setFocus();
    main->txtOutput->selectAll();
    QTest::keyClicks(main->txtOutput, QStringLiteral(" /tmp/typed dir/ "));
    EXPECT_EQ(main->txtOutput->text(), QStringLiteral(" /tmp/typed dir/ "));
    QTest::keyClick(main->txtOutput, Qt::Key_Return);
    EXPECT_EQ(main->txtOutput->text(), QStringLiteral("/tmp/typed dir"));
    EXPECT_EQ(m_app.settings.outputFolder(), QStringLiteral("/home/me/My Videos"));

    main->menuOpenFolder->trigger();
    ASSERT_EQ(desktop.openedUrls.size(), 1);
    EXPECT_EQ(desktop.openedUrls.first(), QUrl::fromLocalFile(QStringLiteral("/tmp/typed dir")));
    EXPECT_TRUE(desktop.messages.isEmpty());
    desktop.openUrlResult = false; // no file manager took it
    main->menuOpenFolder->trigger();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages.first().text,
              QStringLiteral("Can't open the folder \"/tmp/typed dir\"."));
}

TEST_F(MainWindowTest, AnOutputFolderThatWouldChangeOnTheWayIsRefusedNotChanged) {
    m_app.settings.setOutputFolder(QStringLiteral("/srv/videos"));
    openMainWindow();
    const QString blank = path(QStringLiteral("videos "));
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
        desktop.messages.clear();
        desktop.folderAnswers.enqueue(c.picked);
        main->menuSelectFolder->trigger();
        ASSERT_EQ(desktop.messages.size(), 1) << c.name;
        EXPECT_TRUE(desktop.messages.first().text.contains(QString::fromLatin1(c.says)))
            << c.name << desktop.messages.first().text.toStdString();
        EXPECT_EQ(main->txtOutput->text(), QStringLiteral("/srv/videos")) << c.name;
        EXPECT_EQ(m_app.settings.outputFolder(), QStringLiteral("/srv/videos")) << c.name;
    }
    // Typed, the undecodable name is not made as another folder either.
    desktop.messages.clear();
    main->txtOutput->setText(undecodable);
    QTest::mouseClick(main->btnConvert, Qt::LeftButton);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.contains(QStringLiteral("not valid UTF-8")));
    EXPECT_FALSE(QFileInfo::exists(undecodable));
}

TEST_F(MainWindowTest, ToolbarOpensTheAddressesThroughTheDesktop) {
    openMainWindow();
    EXPECT_EQ(main->actHome->toolTip(), QStringLiteral("Visit our home site."));
    main->actHome->trigger();
    main->actHelp->trigger();
    ASSERT_EQ(desktop.openedUrls.size(), 2);
    EXPECT_EQ(desktop.openedUrls.at(0), QUrl(m_app.product.homeUrl));
    EXPECT_EQ(desktop.openedUrls.at(1),
              QUrl::fromLocalFile(m_app.folders.programFolder + m_app.product.helpUrl));
}

TEST_F(MainWindowTest, AdvancedEditorDocksAtTheRightEdgeAndTheButtonFollowsIt) {
    openMainWindow();
    main->move(100, 80);
    main->show();
    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    AdvancedEditor* editor = main->customPreset();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(main->customPreset()->isVisible());
    EXPECT_EQ(main->btnAdvanced->text(), QStringLiteral("Advanced <<"));
    EXPECT_TRUE(main->btnAdvanced->isChecked());
    EXPECT_EQ(editor->pos(), QPoint(main->x() + main->frameGeometry().width(), main->y()));

    // Moving the main window drags the editor along, hidden or not.
    main->move(140, 90);
    QTRY_COMPARE(editor->pos(), QPoint(main->x() + main->frameGeometry().width(), main->y()));

    // The editor's own Cancel hides it; the button follows.
    QTest::mouseClick(editor->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(main->customPreset()->isVisible());
    EXPECT_EQ(main->btnAdvanced->text(), QStringLiteral("Advanced >>"));
    EXPECT_FALSE(main->btnAdvanced->isChecked());
    main->move(60, 70);
    QTRY_COMPARE(editor->pos(), QPoint(main->x() + main->frameGeometry().width(), main->y()));

    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    EXPECT_TRUE(editor->isVisible());
    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(main->btnAdvanced->text(), QStringLiteral("Advanced >>"));
}

// The window opens at its usual size and layout; made larger, the file list takes the room, and
// the editor stays against its right edge.
TEST_F(MainWindowTest, ResizingGivesTheRoomToTheFileList) {
    openMainWindow();
    EXPECT_NE(main->minimumSize(), main->maximumSize());
    EXPECT_TRUE(main->windowFlags() & Qt::WindowMaximizeButtonHint);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    EXPECT_GE(main->listFiles->width(), 400);
    EXPECT_GE(main->listFiles->height(), 220);
    EXPECT_LE(main->frameGeometry().height(), main->screen()->availableGeometry().height());

    const QSize list = main->listFiles->size();
    const QSize converts = main->btnConvert->size();
    main->resize(main->size() + QSize(120, 90));
    QTRY_COMPARE(main->listFiles->size(), list + QSize(120, 90));
    EXPECT_EQ(main->btnConvert->size(), converts);
    QTRY_COMPARE(main->customPreset()->pos(),
                 QPoint(main->x() + main->frameGeometry().width(), main->y()));
    // It shrinks below its usual size too, down to a short list.
    main->resize(main->minimumSizeHint());
    QTRY_VERIFY(main->listFiles->height() < 220);
}

// With a large font (or scale factor) the usual size would not fit the screen: the window fits
// it, Convert stays in view and the frames above it scroll.
TEST_F(MainWindowTest, NeverOpensLargerThanTheScreen) {
    const QFont usualFont = QApplication::font();
    QFont large = usualFont;
    large.setPointSizeF(usualFont.pointSizeF() * 2.5);
    QApplication::setFont(large);
    openMainWindow();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const QRect free = main->screen()->availableGeometry();
    EXPECT_LE(main->height(), free.height());
    EXPECT_LE(main->width(), free.width());
    const QRect convert(main->btnConvert->mapTo(main.get(), QPoint()), main->btnConvert->size());
    EXPECT_TRUE(main->rect().contains(convert));
    auto* frames = main->findChild<QScrollArea*>(QStringLiteral("framesScroller"));
    ASSERT_TRUE(frames);
    QTRY_VERIFY(frames->verticalScrollBar()->maximum() > 0);
    main.reset();
    QApplication::setFont(usualFont);
}

// Every command has a key of its own; none takes a key the list or the text box uses itself.
TEST_F(MainWindowTest, EveryCommandHasAKeyOfItsOwn) {
    openMainWindow();
    QMap<QString, QString> commandOfKey;
    auto note = [&](const QString& command, const QKeySequence& keys) {
        EXPECT_FALSE(keys.isEmpty()) << command.toStdString();
        const QString key = keys.toString();
        EXPECT_FALSE(commandOfKey.contains(key))
            << key.toStdString() << ": " << command.toStdString() << " and "
            << commandOfKey.value(key).toStdString();
        commandOfKey.insert(key, command);
    };
    for (QAction* action :
         {main->menuAdd, main->menuAddFolder, main->menuRemoveAll, main->menuSelectFolder,
          main->menuOpenFolder, main->actSettings, main->actHelp})
        note(action->objectName(), action->shortcut());
    for (QPushButton* button : {main->btnEdit, main->btnUp, main->btnDown, main->btnAdvanced,
                                main->btnConvert, main->btnStopChecking})
        note(button->objectName(), button->shortcut());
    for (const char* taken : {"Ctrl+A", "Ctrl+C", "Ctrl+V", "Ctrl+X", "Ctrl+Z", "Ctrl+E", "Ctrl+K",
                              "Ctrl+Up", "Ctrl+Down", "Del", "Return"})
        EXPECT_FALSE(commandOfKey.contains(QString::fromLatin1(taken))) << taken;
    // The list's menu shows the keys that add and remove.
    EXPECT_EQ(main->menuAdd->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(main->menuRemove->shortcut(), QKeySequence(Qt::Key_Delete));

    // The keys work from anywhere in the window.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->listFiles->setFocus();
    QTest::keyClick(main->listFiles, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(desktop.openFileStarts.size(), 1);
    QTest::keyClick(main->listFiles, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(desktop.folderStarts.size(), 1);
    putFiles({QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi")});
    QTest::keyClick(main->listFiles, Qt::Key_Down, Qt::AltModifier);
    QTRY_COMPARE(listedPaths(), (QStringList{"/v/b.avi", "/v/a.avi"}));
    QTest::keyClick(main->listFiles, Qt::Key_I, Qt::ControlModifier);
    QTRY_COMPARE(videoInfoShown, QStringList{QStringLiteral("info of /v/a.avi")});
    // Ctrl+A selects all rows and adds nothing.
    QTest::keyClick(main->listFiles, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2}));
    EXPECT_EQ(desktop.openFileStarts.size(), 1);
    QTest::keyClick(main->listFiles, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(listedPaths().isEmpty());
}

// Return presses the button that has the focus, as Space does.
TEST_F(MainWindowTest, ReturnPressesTheFocusedButton) {
    openMainWindow();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->btnEdit->setFocus();
    QTest::keyClick(main->btnEdit, Qt::Key_Return);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages.first().text, QStringLiteral("No video file selected."));
    QTest::keyClick(main->btnAdd, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(desktop.openFileStarts.size(), 1);
    // The toolbar's buttons too.
    auto* home = qobject_cast<QToolButton*>(main->mainToolbar->widgetForAction(main->actHome));
    ASSERT_TRUE(home);
    QTest::keyClick(home, Qt::Key_Return);
    EXPECT_EQ(desktop.openedUrls.size(), 1);
}

TEST_F(MainWindowTest, ConvertMakesTheOutputFolderOrSaysWhyItCannot) {
    openMainWindow();
    const QString missing = path(QStringLiteral("made/by/convert"));
    main->txtOutput->setText(missing);
    QTest::mouseClick(main->btnConvert, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_TRUE(desktop.messages.isEmpty());

    QFile blocker(path(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    main->txtOutput->setText(path(QStringLiteral("file/sub")));
    QTest::mouseClick(main->btnConvert, Qt::LeftButton);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.startsWith(
        QStringLiteral("Can't create the output folder \"") + path(QStringLiteral("file/sub"))));
}

TEST_F(MainWindowTest, ClosingRunsTheExitSequence) {
    openMainWindow();
    int exits = 0;
    MainWindowLinks links;
    links.exitSequence = [&] { ++exits; };
    main->setLinks(links);
    main->show();
    EXPECT_TRUE(main->close());
    EXPECT_EQ(exits, 1);
}
