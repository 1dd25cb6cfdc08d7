/*
 * Checks how PresetSelection picks a destination, lists its presets and takes in an edited one.
 * SetUp fills the fixture's destination list and preset cache by hand, and every selection is
 * built on that cache and the fixture's settings. The tests therefore look at the settings and the
 * cached tables as well as at the selection, because choosing a destination also stores its index.
 */
#include "presets/PresetSelection.h"

#include "presets/LoadedPresets.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

namespace {

// The order of the names matters, since presetNames() is expected to return them as added. An
// empty list gives an empty table, not a null pointer.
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
        // The order of adding fixes the indexes the tests use: Phone is 0, Web 1 and MP3 Audio 2.
        OrderedMap<QString, QString>& files = m_app.product.destinationFiles;
        files.add(QStringLiteral("Phone"), QStringLiteral("phone.xml"));
        files.add(QStringLiteral("Web"), QStringLiteral("web.xml"));
        files.add(QStringLiteral("MP3 Audio"), QStringLiteral("mp3.xml"));
        // The tables are in the cache already, as after a first reading.
        m_app.presets.addTable(QStringLiteral("Phone"),
                               tableOf({QStringLiteral("Small"), QStringLiteral("Large")}));
        m_app.presets.addTable(QStringLiteral("Web"), tableOf({QStringLiteral("Web HD")}));
        m_app.presets.addTable(QStringLiteral("MP3 Audio"), tableOf({}));
    }
};

TEST_F(PresetSelectionTest, InitialDestinationFollowsTheSettingsFileOnlyWhenItExistedAndFits) {
    // With three destinations the largest index that fits is 2, so 3 and -1 both fall back to 0,
    // as does a fitting 2 when the settings file did not exist.
    struct Case {
        bool existed;
        qint16 destIndex;
        int selected;
    } cases[] = {{true, 2, 2}, {false, 2, 0}, {true, 3, 0}, {true, -1, 0}, {true, 0, 0}};
    for (const Case& c : cases) {
        m_app.settings.setFileExisted(c.existed);
        m_app.settings.setDestinationIndex(c.destIndex);
        EXPECT_EQ(PresetSelection(m_app.presets, m_app.settings).initialDestination(), c.selected)
            << c.existed << c.destIndex;
    }
}

TEST_F(PresetSelectionTest, ADestinationIsListedOnceAndItsTableIsTheCachedOne) {
    PresetSelection s(m_app.presets, m_app.settings);
    EXPECT_TRUE(s.selectDestination(0, QStringLiteral("Phone")));
    EXPECT_EQ(s.presetNames(), (QStringList{QStringLiteral("Small"), QStringLiteral("Large")}));
    EXPECT_EQ(s.destPresets, m_app.presets.table(QStringLiteral("Phone")));
    s.selectPreset(QStringLiteral("Large"));
    const PresetPtr large = s.curPreset;
    ASSERT_TRUE(large);

    // No destination has index 7, so reading 0 afterwards shows that a repeated selection still
    // stores its index, although it returns false and keeps the current preset.
    m_app.settings.setDestinationIndex(7);
    EXPECT_FALSE(s.selectDestination(0, QStringLiteral("Phone"))); // the same one again
    EXPECT_EQ(m_app.settings.destinationIndex(), 0);
    EXPECT_EQ(s.curPreset, large);

    EXPECT_TRUE(s.selectDestination(2, QStringLiteral("MP3 Audio")));
    EXPECT_EQ(m_app.settings.destinationIndex(), 2);
    EXPECT_TRUE(s.presetNames().isEmpty());
    EXPECT_FALSE(s.curPreset);
}

TEST_F(PresetSelectionTest, AnEditedPresetReplacesTheTableEntryForTheRestOfTheRun) {
    PresetSelection s(m_app.presets, m_app.settings);
    s.selectDestination(0, QStringLiteral("Phone"));
    s.selectPreset(QStringLiteral("Large"));
    // A second object with the same name, so that comparing pointers tells the edit from the
    // original.
    auto edited = std::make_shared<Preset>();
    edited->name = QStringLiteral("Large");
    edited->frameRate = QStringLiteral("15");
    s.updateCurrentPreset(QStringLiteral("Large"), edited);
    EXPECT_EQ(s.curPreset, edited);
    EXPECT_EQ(s.presetNamed(QStringLiteral("Large")), edited);
    EXPECT_EQ(s.presetNames(), (QStringList{QStringLiteral("Small"), QStringLiteral("Large")}));

    // Moving to Web and back selects Phone afresh, and the edit has to survive that.
    s.selectDestination(1, QStringLiteral("Web"));
    s.selectDestination(0, QStringLiteral("Phone"));
    EXPECT_EQ(s.presetNamed(QStringLiteral("Large")), edited);

    // No preset listed under the name: nothing is added.
    s.updateCurrentPreset(QStringLiteral("Missing"), edited);
    EXPECT_FALSE(s.presetNamed(QStringLiteral("Missing")));
}
