/*
 * Works the advanced settings editor and the main window together through list choices, clicks and
 * keys. Choosing a preset or destination in the main window fills the editor's lists; OK turns the
 * lists back into a record that takes the place of the current preset, while Cancel, Escape and
 * closing leave it alone. The tests compare record pointers to tell a replaced preset from an
 * untouched one. They also cover the mark for unsaved changes, audio-only destinations and
 * destinations without presets.
 */
#include "mainwindow/gui/MainWindowFixture.h"
#include "presets/gui/AdvancedEditor.h"

#include "support/NamedChild.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// Opens the main window for each test and takes the editor from it, so both work on the same
// presets. The editor itself is not opened: several tests read or set its lists while it is
// closed.
class AdvancedEditorTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openMainWindow();
        // The editor comes from the main window, so openMainWindow() has to run first.
        editor = main->advancedEditor();
    }
    // The name must be in the list: findText() gives -1 for an unknown one, which clears the
    // selection. Choosing the entry that is already current sends no change signal.
    void choosePreset(const char* name) {
        named<QComboBox>(*main, "cmbPresets")
            ->setCurrentIndex(
                named<QComboBox>(*main, "cmbPresets")->findText(QString::fromLatin1(name)));
    }
    // Counts every match, because findText() stops at the first one and would hide an entry that
    // was added twice.
    static int countOf(const QComboBox* list, const QString& text) {
        int n = 0;
        for (int i = 0; i < list->count(); ++i)
            n += list->itemText(i) == text ? 1 : 0;
        return n;
    }
    // Borrowed from the main window and set in SetUp(); the tests do not delete it.
    AdvancedEditor* editor = nullptr;
};

TEST_F(AdvancedEditorTest, ShowsTheCurrentPresetInItsLists) {
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Advanced Settings"));
    EXPECT_GE(named<QComboBox>(*editor, "cmbVideoSize")->view()->minimumWidth(), 120);
    EXPECT_GE(named<QComboBox>(*editor, "cmbAudioBitrate")->view()->minimumWidth(), 150);
    // One row per preset, with the text each list must show. "Small" uses 29.97 and 128k; "Large"
    // brings 30 and 16k, which the lists do not offer by themselves.
    struct Shown {
        const char* preset;
        const char* size;
        const char* videoBitrate;
        const char* frameRate;
        const char* aspect;
        const char* audioBitrate;
        const char* sampleRate;
        const char* channels;
        const char* volume;
        const char* disable;
    } cases[] = {
        {"Small", "320x240 - qvga", "400k", "29.97", "4:3", "128k (CD Quality)", "44100",
         "2 (Stereo)", "100%", "False"},
        {"Large", "640x480 - vga", "2400k", "30", "16:9", "16k", "22050", "1 (Mono)", "150%",
         "True"},
    };
    for (const Shown& c : cases) {
        // The editor stays closed in this test, so its lists have to follow the choice in the main
        // window without being opened.
        choosePreset(c.preset);
        EXPECT_EQ(named<QComboBox>(*editor, "cmbVideoSize")->currentText(),
                  QString::fromLatin1(c.size))
            << c.preset;
        EXPECT_EQ(named<QComboBox>(*editor, "cmbVideoBitrate")->currentText(),
                  QString::fromLatin1(c.videoBitrate));
        EXPECT_EQ(named<QComboBox>(*editor, "cmbFrameRate")->currentText(),
                  QString::fromLatin1(c.frameRate));
        EXPECT_EQ(named<QComboBox>(*editor, "cmbAspRatio")->currentText(),
                  QString::fromLatin1(c.aspect));
        EXPECT_EQ(named<QComboBox>(*editor, "cmbAudioBitrate")->currentText(),
                  QString::fromLatin1(c.audioBitrate));
        EXPECT_EQ(named<QComboBox>(*editor, "cmbSampleRate")->currentText(),
                  QString::fromLatin1(c.sampleRate));
        EXPECT_EQ(named<QComboBox>(*editor, "cmbChannels")->currentText(),
                  QString::fromLatin1(c.channels));
        EXPECT_EQ(named<QComboBox>(*editor, "cmbVolume")->currentText(),
                  QString::fromLatin1(c.volume));
        EXPECT_EQ(named<QComboBox>(*editor, "cmbDisableAudio")->currentText(),
                  QString::fromLatin1(c.disable));
    }
    // Values no entry stands for were appended once and are found again the next time.
    choosePreset("Small");
    choosePreset("Large");
    // "Large" has been chosen twice by now. An entry appended at each choice would count 2 here.
    EXPECT_EQ(countOf(named<QComboBox>(*editor, "cmbFrameRate"), QStringLiteral("30")), 1);
    EXPECT_EQ(countOf(named<QComboBox>(*editor, "cmbAudioBitrate"), QStringLiteral("16k")), 1);
    // The appended value goes to the end, so the entries before it keep their positions.
    EXPECT_EQ(named<QComboBox>(*editor, "cmbFrameRate")
                  ->itemText(named<QComboBox>(*editor, "cmbFrameRate")->count() - 1),
              QStringLiteral("30"));
}

TEST_F(AdvancedEditorTest, OkReplacesTheCurrentPresetAndTheEditorShowsItAgain) {
    choosePreset("Small");
    // Holding the old record keeps it alive, so a new one cannot get the same address. The later
    // comparison of pointers therefore shows for certain whether the record was replaced or edited
    // in place.
    const PresetPtr before = main->currentPreset();
    main->show();
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    // In a list that cannot be edited, setCurrentText() selects the entry with exactly this text
    // and does nothing when there is none. The texts here must match the entries letter for
    // letter.
    named<QComboBox>(*editor, "cmbVideoSize")->setCurrentText(QStringLiteral("Keep Original"));
    named<QComboBox>(*editor, "cmbVideoBitrate")->setCurrentText(QStringLiteral("Keep Original"));
    named<QComboBox>(*editor, "cmbChannels")->setCurrentText(QStringLiteral("2 (Stereo)"));
    named<QComboBox>(*editor, "cmbAudioBitrate")->setCurrentText(QStringLiteral("10.2k"));
    QTest::mouseClick(named<QPushButton>(*editor, "btnSave"), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());

    const PresetPtr after = main->currentPreset();
    ASSERT_NE(after, before);
    EXPECT_EQ(main->presetNamed(QStringLiteral("Small")), after); // what a batch will use
    EXPECT_EQ(after->name, QStringLiteral("Small"));
    // This test touches no setting for the codecs, so they must be carried over from the replaced
    // record.
    EXPECT_EQ(after->videoCodec, QStringLiteral("libx264"));
    EXPECT_EQ(after->audioCodec, QStringLiteral("aac"));
    // A kept size becomes a flag with an empty width, while a kept bit rate stays in its field as
    // text.
    EXPECT_TRUE(after->keepSize);
    EXPECT_TRUE(after->videoWidth.isEmpty());
    EXPECT_EQ(after->videoBitrate, QStringLiteral("Keep Original"));
    // "10.2k" is stored in full as 10.2 x 1000 = 10200. From "2 (Stereo)" the part before the
    // bracket is kept, blank included, which gives "2 ".
    EXPECT_EQ(after->audioBitrate, QStringLiteral("10200"));
    EXPECT_EQ(after->channels, QStringLiteral("2 "));

    // Reopened, the editor shows the edited record; its "2 " selects "2 (Stereo)".
    named<QComboBox>(*editor, "cmbChannels")->setCurrentIndex(0);
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    EXPECT_EQ(named<QComboBox>(*editor, "cmbVideoSize")->currentText(),
              QStringLiteral("Keep Original"));
    EXPECT_EQ(named<QComboBox>(*editor, "cmbVideoBitrate")->currentText(),
              QStringLiteral("Keep Original"));
    EXPECT_EQ(named<QComboBox>(*editor, "cmbChannels")->currentText(),
              QStringLiteral("2 (Stereo)"));
    // The way back: 10200 finds the entry "10.2k" again.
    EXPECT_EQ(named<QComboBox>(*editor, "cmbAudioBitrate")->currentText(), QStringLiteral("10.2k"));
}

TEST_F(AdvancedEditorTest, OkKeepsThePresetsOwnCodecsAndExtension) {
    // "Large" has the extension m4v, so a fixed default such as mp4 would be noticed. OK is
    // pressed without opening the editor, as choosing the preset has already filled its lists.
    choosePreset("Large");
    named<QComboBox>(*editor, "cmbFrameRate")->setCurrentText(QStringLiteral("25"));
    QTest::mouseClick(named<QPushButton>(*editor, "btnSave"), Qt::LeftButton);
    EXPECT_EQ(main->currentPreset()->extension, QStringLiteral("m4v"));
    EXPECT_EQ(main->currentPreset()->frameRate, QStringLiteral("25"));
}

// The main window says when the preset it shows holds settings changed in the editor: until
// the settings are saved as a preset, and whenever the changed preset is chosen again.
TEST_F(AdvancedEditorTest, APresetChangedInTheEditorIsMarkedInTheMainWindow) {
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false
    // whenever the main window is not on screen.
    auto marked = [this] { return !named<QLabel>(*main, "lblPresetChanged")->isHidden(); };
    choosePreset("Small");
    main->show();
    EXPECT_FALSE(marked());
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    // OK builds a new record from the lists even here, so the mark has to come from comparing
    // settings. The texts shown for "Small" must convert back to equal values, or this click alone
    // would set the mark.
    QTest::mouseClick(named<QPushButton>(*editor, "btnSave"),
                      Qt::LeftButton); // OK with nothing changed
    EXPECT_FALSE(marked());

    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    // "Small" starts at 29.97, so this is a real change.
    named<QComboBox>(*editor, "cmbFrameRate")->setCurrentText(QStringLiteral("15"));
    QTest::mouseClick(named<QPushButton>(*editor, "btnSave"), Qt::LeftButton);
    EXPECT_TRUE(marked());
    EXPECT_EQ(named<QLabel>(*main, "lblPresetChanged")->text(),
              QStringLiteral("Changed, not saved as a preset"));
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->currentText(),
              QStringLiteral("Small")); // the name stays
    // Nothing moves out of view for it.
    auto* frames = main->findChild<QScrollArea*>(QStringLiteral("framesScroller"));
    ASSERT_TRUE(frames);
    // Lets the pending layout work run, so the scroll bar's range already allows for the label
    // that has just appeared.
    QCoreApplication::processEvents();
    // A maximum of 0 means there is nothing to scroll to sideways: the frames still fit beside the
    // label.
    EXPECT_EQ(frames->horizontalScrollBar()->maximum(), 0);
    // OK again without a change: still not the saved settings.
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    QTest::mouseClick(named<QPushButton>(*editor, "btnSave"), Qt::LeftButton);
    EXPECT_TRUE(marked());

    // The mark belongs to the preset and not to the window. It goes with "Large" and returns with
    // "Small", whose changed record is kept meanwhile.
    choosePreset("Large");
    EXPECT_FALSE(marked());
    choosePreset("Small");
    EXPECT_TRUE(marked());
    EXPECT_EQ(main->currentPreset()->frameRate, QStringLiteral("15"));

    // Saved as a preset of the user's own, which the list then shows.
    desktop.textAnswers << QStringLiteral("Slow");
    // The name must be queued before this click, because the question is asked and answered while
    // the click is handled.
    QTest::mouseClick(named<QPushButton>(*editor, "btnSaveAs"), Qt::LeftButton);
    // The new preset becomes the current one. Its settings are the saved ones, so the mark goes.
    EXPECT_EQ(named<QComboBox>(*main, "cmbPresets")->currentText(), QStringLiteral("Slow"));
    EXPECT_FALSE(marked());
}

TEST_F(AdvancedEditorTest, CancelAndTheCloseBoxChangeNothing) {
    choosePreset("Small");
    const PresetPtr before = main->currentPreset();
    main->show();
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    named<QComboBox>(*editor, "cmbFrameRate")->setCurrentText(QStringLiteral("10"));
    QTest::mouseClick(named<QPushButton>(*editor, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    // OK would have installed a new record, so the same pointer is enough to show that nothing was
    // taken over.
    EXPECT_EQ(main->currentPreset(), before);

    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    // Opening fills the lists from the record again, so the abandoned 10 is gone.
    EXPECT_EQ(named<QComboBox>(*editor, "cmbFrameRate")->currentText(), QStringLiteral("29.97"));
    named<QComboBox>(*editor, "cmbFrameRate")->setCurrentText(QStringLiteral("10"));
    // close() sends the same close event as the window's close box.
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(main->currentPreset(), before);
    // The button has to return to its text for a closed editor on this way out too.
    EXPECT_EQ(named<QPushButton>(*main, "btnAdvanced")->text(), QStringLiteral("Advanced >>"));
}

TEST_F(AdvancedEditorTest, VideoSettingsAreUnavailableForAnAudioOnlyDestination) {
    // Starts from "Large" so that its 640x480 can be recognised in the disabled video lists
    // afterwards.
    choosePreset("Large");
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(1); // "MP3 Audio"
    EXPECT_FALSE(named<QGroupBox>(*editor, "groupVideo")->isEnabled());
    EXPECT_EQ(named<QGroupBox>(*editor, "groupVideo")->title(),
              QStringLiteral("Video Settings (Not available)"));
    EXPECT_EQ(named<QComboBox>(*editor, "cmbVideoSize")->currentText(),
              QStringLiteral("640x480 - vga")); // untouched
    // The audio lists do follow the new destination's preset, unlike the video lists beside them.
    EXPECT_EQ(named<QComboBox>(*editor, "cmbAudioBitrate")->currentText(),
              QStringLiteral("192k (Better than CD)"));

    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(0);
    EXPECT_TRUE(named<QGroupBox>(*editor, "groupVideo")->isEnabled());
    EXPECT_EQ(named<QGroupBox>(*editor, "groupVideo")->title(), QStringLiteral("Video Settings"));
    // Returning selects "Small" at 320x240 and not the "Large" chosen before, and the video lists
    // are filled again.
    EXPECT_EQ(named<QComboBox>(*editor, "cmbVideoSize")->currentText(),
              QStringLiteral("320x240 - qvga"));
}

TEST_F(AdvancedEditorTest, EnterConfirmsAndEscapeDismissesFromTheKeyboard) {
    choosePreset("Small");
    const PresetPtr before = main->currentPreset();
    main->show();
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    // The keys are sent to a list and not to the editor. A closed list must leave Escape and
    // Return unhandled, so that they travel up to the editor.
    named<QComboBox>(*editor, "cmbFrameRate")->setFocus();
    named<QComboBox>(*editor, "cmbFrameRate")->setCurrentText(QStringLiteral("10"));
    QTest::keyClick(named<QComboBox>(*editor, "cmbFrameRate"), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(main->currentPreset(), before);

    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    named<QComboBox>(*editor, "cmbFrameRate")->setCurrentText(QStringLiteral("10"));
    QTest::keyClick(named<QComboBox>(*editor, "cmbFrameRate"), Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    // Return has to do what OK does, so the new frame rate is in the current preset.
    EXPECT_EQ(main->currentPreset()->frameRate, QStringLiteral("10"));
}

TEST_F(AdvancedEditorTest, ADestinationWithoutPresetsLeavesNothingToReplace) {
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(2); // "Broken": no presets
    main->show();
    QTest::mouseClick(named<QPushButton>(*main, "btnAdvanced"), Qt::LeftButton);
    // Having no preset is not the same as audio only: the video settings stay enabled here.
    EXPECT_TRUE(named<QGroupBox>(*editor, "groupVideo")->isEnabled());
    // OK without a current record must create nothing, not even a preset with an empty name, which
    // the two checks below look for.
    QTest::mouseClick(named<QPushButton>(*editor, "btnSave"), Qt::LeftButton);
    EXPECT_FALSE(main->currentPreset());
    EXPECT_FALSE(main->presetNamed(QString()));
    named<QComboBox>(*main, "cmbDestination")->setCurrentIndex(0);
    // The first destination still has its own frame rate, so the OK pressed without a preset did
    // not write into it.
    EXPECT_EQ(main->presetNamed(QStringLiteral("Small"))->frameRate, QStringLiteral("29.97"));
}
