#include "mainwindow/gui/MainWindowFixture.h"
#include "presets/gui/AdvancedEditor.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

class AdvancedEditorTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openMainWindow();
        editor = main->customPreset();
    }
    void choosePreset(const char* name) {
        main->cmbPresets->setCurrentIndex(main->cmbPresets->findText(QString::fromLatin1(name)));
    }
    static int countOf(const QComboBox* list, const QString& text) {
        int n = 0;
        for (int i = 0; i < list->count(); ++i)
            n += list->itemText(i) == text ? 1 : 0;
        return n;
    }
    AdvancedEditor* editor = nullptr;
};

TEST_F(AdvancedEditorTest, ShowsTheCurrentPresetInItsLists) {
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Advanced Settings"));
    EXPECT_GE(editor->cmbVideoSize->view()->minimumWidth(), 120);
    EXPECT_GE(editor->cmbAudioBitrate->view()->minimumWidth(), 150);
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
        choosePreset(c.preset);
        EXPECT_EQ(editor->cmbVideoSize->currentText(), QString::fromLatin1(c.size)) << c.preset;
        EXPECT_EQ(editor->cmbVideoBitrate->currentText(), QString::fromLatin1(c.videoBitrate));
        EXPECT_EQ(editor->cmbFrameRate->currentText(), QString::fromLatin1(c.frameRate));
        EXPECT_EQ(editor->cmbAspRatio->currentText(), QString::fromLatin1(c.aspect));
        EXPECT_EQ(editor->cmbAudioBitrate->currentText(), QString::fromLatin1(c.audioBitrate));
        EXPECT_EQ(editor->cmbSampleRate->currentText(), QString::fromLatin1(c.sampleRate));
        EXPECT_EQ(editor->cmbChannels->currentText(), QString::fromLatin1(c.channels));
        EXPECT_EQ(editor->cmbVolume->currentText(), QString::fromLatin1(c.volume));
        EXPECT_EQ(editor->cmbDisableAudio->currentText(), QString::fromLatin1(c.disable));
    }
    // Values no entry stands for were appended once and are found again the next time.
    choosePreset("Small");
    choosePreset("Large");
    EXPECT_EQ(countOf(editor->cmbFrameRate, QStringLiteral("30")), 1);
    EXPECT_EQ(countOf(editor->cmbAudioBitrate, QStringLiteral("16k")), 1);
    EXPECT_EQ(editor->cmbFrameRate->itemText(editor->cmbFrameRate->count() - 1),
              QStringLiteral("30"));
}

TEST_F(AdvancedEditorTest, OkReplacesTheCurrentPresetAndTheEditorShowsItAgain) {
    choosePreset("Small");
    const PresetPtr before = main->currentPreset();
    main->show();
    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    editor->cmbVideoSize->setCurrentText(QStringLiteral("Keep Original"));
    editor->cmbVideoBitrate->setCurrentText(QStringLiteral("Keep Original"));
    editor->cmbChannels->setCurrentText(QStringLiteral("2 (Stereo)"));
    editor->cmbAudioBitrate->setCurrentText(QStringLiteral("10.2k"));
    QTest::mouseClick(editor->btnSave, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());

    const PresetPtr after = main->currentPreset();
    ASSERT_NE(after, before);
    EXPECT_EQ(main->presetNamed(QStringLiteral("Small")), after); // what a batch will use
    EXPECT_EQ(after->name, QStringLiteral("Small"));
    EXPECT_EQ(after->videoCodec, QStringLiteral("libx264"));
    EXPECT_EQ(after->audioCodec, QStringLiteral("aac"));
    EXPECT_TRUE(after->keepSize);
    EXPECT_TRUE(after->videoWidth.isEmpty());
    EXPECT_EQ(after->videoBitrate, QStringLiteral("Keep Original"));
    EXPECT_EQ(after->audioBitrate, QStringLiteral("10200"));
    EXPECT_EQ(after->channels, QStringLiteral("2 "));

    // Reopened, the editor shows the edited record; its "2 " selects "2 (Stereo)".
    editor->cmbChannels->setCurrentIndex(0);
    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    EXPECT_EQ(editor->cmbVideoSize->currentText(), QStringLiteral("Keep Original"));
    EXPECT_EQ(editor->cmbVideoBitrate->currentText(), QStringLiteral("Keep Original"));
    EXPECT_EQ(editor->cmbChannels->currentText(), QStringLiteral("2 (Stereo)"));
    EXPECT_EQ(editor->cmbAudioBitrate->currentText(), QStringLiteral("10.2k"));
}

TEST_F(AdvancedEditorTest, OkKeepsThePresetsOwnCodecsAndExtension) {
    choosePreset("Large");
    editor->cmbFrameRate->setCurrentText(QStringLiteral("25"));
    QTest::mouseClick(editor->btnSave, Qt::LeftButton);
    EXPECT_EQ(main->currentPreset()->extension, QStringLiteral("m4v"));
    EXPECT_EQ(main->currentPreset()->frameRate, QStringLiteral("25"));
}

// The main window says when the preset it shows holds settings changed in the editor: until
// the settings are saved as a preset, and whenever the changed preset is chosen again.
TEST_F(AdvancedEditorTest, APresetChangedInTheEditorIsMarkedInTheMainWindow) {
    auto marked = [this] { return !main->lblPresetChanged->isHidden(); };
    choosePreset("Small");
    main->show();
    EXPECT_FALSE(marked());
    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    QTest::mouseClick(editor->btnSave, Qt::LeftButton); // OK with nothing changed
    EXPECT_FALSE(marked());

    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    editor->cmbFrameRate->setCurrentText(QStringLiteral("15"));
    QTest::mouseClick(editor->btnSave, Qt::LeftButton);
    EXPECT_TRUE(marked());
    EXPECT_EQ(main->lblPresetChanged->text(), QStringLiteral("Changed, not saved as a preset"));
    EXPECT_EQ(main->cmbPresets->currentText(), QStringLiteral("Small")); // the name stays
    // Nothing moves out of view for it.
    auto* frames = main->findChild<QScrollArea*>(QStringLiteral("framesScroller"));
    ASSERT_TRUE(frames);
    QCoreApplication::processEvents();
    EXPECT_EQ(frames->horizontalScrollBar()->maximum(), 0);
    // OK again without a change: still not the saved settings.
    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    QTest::mouseClick(editor->btnSave, Qt::LeftButton);
    EXPECT_TRUE(marked());

    choosePreset("Large");
    EXPECT_FALSE(marked());
    choosePreset("Small");
    EXPECT_TRUE(marked());
    EXPECT_EQ(main->currentPreset()->frameRate, QStringLiteral("15"));

    // Saved as a preset of the user's own, which the list then shows.
    desktop.textAnswers << QStringLiteral("Slow");
    QTest::mouseClick(editor->btnSaveAs, Qt::LeftButton);
    EXPECT_EQ(main->cmbPresets->currentText(), QStringLiteral("Slow"));
    EXPECT_FALSE(marked());
}

TEST_F(AdvancedEditorTest, CancelAndTheCloseBoxChangeNothing) {
    choosePreset("Small");
    const PresetPtr before = main->currentPreset();
    main->show();
    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    editor->cmbFrameRate->setCurrentText(QStringLiteral("10"));
    QTest::mouseClick(editor->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(main->currentPreset(), before);

    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    EXPECT_EQ(editor->cmbFrameRate->currentText(), QStringLiteral("29.97"));
    editor->cmbFrameRate->setCurrentText(QStringLiteral("10"));
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(main->currentPreset(), before);
    EXPECT_EQ(main->btnAdvanced->text(), QStringLiteral("Advanced >>"));
}

TEST_F(AdvancedEditorTest, VideoSettingsAreUnavailableForAnAudioOnlyDestination) {
    choosePreset("Large");
    main->cmbDestination->setCurrentIndex(1); // "MP3 Audio"
    EXPECT_FALSE(editor->groupVideo->isEnabled());
    EXPECT_EQ(editor->groupVideo->title(), QStringLiteral("Video Settings (Not available)"));
    EXPECT_EQ(editor->cmbVideoSize->currentText(), QStringLiteral("640x480 - vga")); // untouched
    EXPECT_EQ(editor->cmbAudioBitrate->currentText(), QStringLiteral("192k (Better than CD)"));

    main->cmbDestination->setCurrentIndex(0);
    EXPECT_TRUE(editor->groupVideo->isEnabled());
    EXPECT_EQ(editor->groupVideo->title(), QStringLiteral("Video Settings"));
    EXPECT_EQ(editor->cmbVideoSize->currentText(), QStringLiteral("320x240 - qvga"));
}

TEST_F(AdvancedEditorTest, EnterConfirmsAndEscapeDismissesFromTheKeyboard) {
    choosePreset("Small");
    const PresetPtr before = main->currentPreset();
    main->show();
    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    editor->cmbFrameRate->setFocus();
    editor->cmbFrameRate->setCurrentText(QStringLiteral("10"));
    QTest::keyClick(editor->cmbFrameRate, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(main->currentPreset(), before);

    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    editor->cmbFrameRate->setCurrentText(QStringLiteral("10"));
    QTest::keyClick(editor->cmbFrameRate, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(main->currentPreset()->frameRate, QStringLiteral("10"));
}

TEST_F(AdvancedEditorTest, ADestinationWithoutPresetsLeavesNothingToReplace) {
    main->cmbDestination->setCurrentIndex(2); // "Broken": no presets
    main->show();
    QTest::mouseClick(main->btnAdvanced, Qt::LeftButton);
    EXPECT_TRUE(editor->groupVideo->isEnabled());
    QTest::mouseClick(editor->btnSave, Qt::LeftButton);
    EXPECT_FALSE(main->currentPreset());
    EXPECT_FALSE(main->presetNamed(QString()));
    main->cmbDestination->setCurrentIndex(0);
    EXPECT_EQ(main->presetNamed(QStringLiteral("Small"))->frameRate, QStringLiteral("29.97"));
}
