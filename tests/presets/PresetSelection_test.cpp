#include "presets/PresetSelection.h"

#include "presets/LoadedPresets.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

namespace {

PresetTablePtr tableOf(const QStringList& names) {
    auto table = std::make_shared<PresetTable>();
    for (const QString& name : names) {
        auto preset = std::make_shared<Preset>();
        preset->name = name;
        table->add(name, preset);
    }
    return table;
}

} // namespace

class PresetSelectionTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        AppState& s = appState();
        s.destinationFiles.add(QStringLiteral("Phone"), QStringLiteral("phone.xml"));
        s.destinationFiles.add(QStringLiteral("Web"), QStringLiteral("web.xml"));
        s.destinationFiles.add(QStringLiteral("MP3 Audio"), QStringLiteral("mp3.xml"));
        // The tables are in the cache already, as after a first reading.
        loadedPresets().addTable(QStringLiteral("Phone"),
                                 tableOf({QStringLiteral("Small"), QStringLiteral("Large")}));
        loadedPresets().addTable(QStringLiteral("Web"), tableOf({QStringLiteral("Web HD")}));
        loadedPresets().addTable(QStringLiteral("MP3 Audio"), tableOf({}));
    }
};

TEST_F(PresetSelectionTest, InitialDestinationFollowsTheSettingsFileOnlyWhenItExistedAndFits) {
    struct Case {
        bool existed;
        qint16 destIndex;
        int selected;
    } cases[] = {{true, 2, 2}, {false, 2, 0}, {true, 3, 0}, {true, -1, 0}, {true, 0, 0}};
    for (const Case& c : cases) {
        appState().settingsFileExisted = c.existed;
        appState().destIndex = c.destIndex;
        EXPECT_EQ(PresetSelection::initialDestination(), c.selected) << c.existed << c.destIndex;
    }
}

TEST_F(PresetSelectionTest, ADestinationIsListedOnceAndItsTableIsTheCachedOne) {
    PresetSelection s;
    EXPECT_TRUE(s.selectDestination(0, QStringLiteral("Phone")));
    EXPECT_EQ(s.presetNames(), (QStringList{QStringLiteral("Small"), QStringLiteral("Large")}));
    EXPECT_EQ(s.destPresets, loadedPresets().table(QStringLiteral("Phone")));
    s.selectPreset(QStringLiteral("Large"));
    const PresetPtr large = s.curPreset;
    ASSERT_TRUE(large);

    appState().destIndex = 7;
    EXPECT_FALSE(s.selectDestination(0, QStringLiteral("Phone"))); // the same one again
    EXPECT_EQ(appState().destIndex, 0);
    EXPECT_EQ(s.curPreset, large);

    EXPECT_TRUE(s.selectDestination(2, QStringLiteral("MP3 Audio")));
    EXPECT_EQ(appState().destIndex, 2);
    EXPECT_TRUE(s.presetNames().isEmpty());
    EXPECT_FALSE(s.curPreset);
}

TEST_F(PresetSelectionTest, AnEditedPresetReplacesTheTableEntryForTheRestOfTheRun) {
    PresetSelection s;
    s.selectDestination(0, QStringLiteral("Phone"));
    s.selectPreset(QStringLiteral("Large"));
    auto edited = std::make_shared<Preset>();
    edited->name = QStringLiteral("Large");
    edited->frameRate = QStringLiteral("15");
    s.updateCurrentPreset(QStringLiteral("Large"), edited);
    EXPECT_EQ(s.curPreset, edited);
    EXPECT_EQ(s.presetNamed(QStringLiteral("Large")), edited);
    EXPECT_EQ(s.presetNames(), (QStringList{QStringLiteral("Small"), QStringLiteral("Large")}));

    s.selectDestination(1, QStringLiteral("Web"));
    s.selectDestination(0, QStringLiteral("Phone"));
    EXPECT_EQ(s.presetNamed(QStringLiteral("Large")), edited);

    // No preset listed under the name: nothing is added.
    s.updateCurrentPreset(QStringLiteral("Missing"), edited);
    EXPECT_FALSE(s.presetNamed(QStringLiteral("Missing")));
}
