/*
 * Saves the settings shown in the advanced editor as a new preset through the real widgets, then
 * deletes it through the menu, checking the preset list, the current preset and the menu's state
 * after each step. The scripted desktop stands in for the user: its answers are queued before the
 * click that asks for them, and its prompts and messages are counted afterwards. A second test
 * reopens the window on a damaged file of saved presets.
 */
#include "mainwindow/gui/MainWindowFixture.h"
#include "presets/LoadedPresets.h"
#include "presets/gui/AdvancedEditor.h"

#include "support/NamedChild.h"
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

// Saving the editor's settings as a preset of the user's own, and deleting it again.
class UserPresetsInTheWindow : public MainWindowFixture {
  protected:
    void SetUp() override {
        // The base fixture goes first, since openMainWindow relies on what it sets up. The editor
        // comes from the window opened here, so a test that resets main must fetch it again.
        MainWindowFixture::SetUp();
        openMainWindow();
        editor = main->advancedEditor();
    }
    // Gives the names in the order shown, so comparing them checks the order as well as the
    // content.
    QStringList presetList() const {
        QStringList names;
        for (int i = 0; i < named<QComboBox>(*main, "cmbPresets")->count(); ++i)
            names.append(named<QComboBox>(*main, "cmbPresets")->itemText(i));
        return names;
    }
    AdvancedEditor* editor = nullptr;
};

TEST_F(UserPresetsInTheWindow, SaveAsListsThePresetAfterTheShippedOnesAndDeleteRemovesIt) {
    EXPECT_EQ(named<QPushButton>(*editor, "btnSaveAs")->text(),
              QStringLiteral("Save as Preset..."));
    EXPECT_FALSE(named<QAction>(*main, "menuDeletePreset")->isEnabled());
    main->show();
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    named<QComboBox>(*editor, "cmbFrameRate")->setCurrentText(QStringLiteral("15"));
    // Two answers for one click: "Large" is taken by a shipped preset, so a message appears and
    // the name is asked for again; then "Slow" is accepted. Hence two prompts and one message.
    desktop.textAnswers << QStringLiteral("Large") << QStringLiteral("Slow");
    QTest::mouseClick(named<QPushButton>(*editor, "btnSaveAs"), Qt::LeftButton);
    ASSERT_EQ(desktop.textPrompts.size(), 2);
    EXPECT_EQ(desktop.messages.size(), 1); // "Large" comes with the program
    EXPECT_EQ(presetList(), (QStringList{"Small", "Large", "Slow"}));
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->currentText(), QStringLiteral("Slow"));
    EXPECT_EQ(main->currentPreset()->frameRate, QStringLiteral("15"));
    // The width was never edited; it is saved along with the changed frame rate.
    EXPECT_EQ(main->currentPreset()->videoWidth, QStringLiteral("320"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("data/Presets/phone.xml"))));
    EXPECT_TRUE(named<QAction>(*main, "menuDeletePreset")->isEnabled());

    // Other destinations do not see it; back on Phone it is still listed.
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(1);
    EXPECT_FALSE(named<QAction>(*main, "menuDeletePreset")->isEnabled());
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(0);
    // Coming back to a destination selects its first preset, so the saved one is chosen again by
    // its row.
    named<QComboBox>(*main, "cmbPresets")->setCurrentIndex(2);
    EXPECT_EQ(presetList(), (QStringList{"Small", "Large", "Slow"}));

    // Shipped presets cannot be deleted; a saved one goes after Yes only.
    named<QComboBox>(*main, "cmbPresets")->setCurrentIndex(1);
    EXPECT_FALSE(named<QAction>(*main, "menuDeletePreset")->isEnabled());
    named<QComboBox>(*main, "cmbPresets")->setCurrentIndex(2);
    EXPECT_TRUE(named<QAction>(*main, "menuDeletePreset")->isEnabled());
    // Used up in this order: the first trigger is answered No and leaves the list alone, the
    // second is answered Yes and removes "Slow". The selection then falls back to "Large", a
    // shipped preset, so the menu entry is disabled again.
    desktop.yesNoAnswers << false << true;
    named<QAction>(*main, "menuDeletePreset")->trigger();
    EXPECT_EQ(presetList(), (QStringList{"Small", "Large", "Slow"}));
    named<QAction>(*main, "menuDeletePreset")->trigger();
    EXPECT_EQ(desktop.questions.size(), 2);
    EXPECT_EQ(presetList(), (QStringList{"Small", "Large"}));
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->currentText(), QStringLiteral("Large"));
    EXPECT_EQ(main->currentPreset()->name, QStringLiteral("Large"));
    EXPECT_FALSE(named<QAction>(*main, "menuDeletePreset")->isEnabled());
}

TEST_F(UserPresetsInTheWindow, ABrokenUserLibraryIsReportedAndTheShippedPresetsStay) {
    main.reset();
    // The damaged file is written after this line and still reported, so the saved presets are
    // read later than here, when the window needs them.
    m_app.presets = LoadedPresets(m_app.product, m_app.folders); // read again
    QDir().mkpath(path(QStringLiteral("data/Presets")));
    // Neither element is closed, so the XML cannot be parsed to its end.
    writeFixtureFile(path(QStringLiteral("data/Presets/phone.xml")), "<ProfileSet><Profile>");
    // Clears what came before, so the one message counted below belongs to the reopening.
    desktop.messages.clear();
    openMainWindow();
    EXPECT_EQ(presetList(), (QStringList{"Small", "Large"}));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.first().text.contains(QStringLiteral("saved presets")));
    EXPECT_EQ(main->currentPreset()->name, QStringLiteral("Small"));
}
