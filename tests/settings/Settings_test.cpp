/*
 * Checks what Settings::changed reports when values are set one at a time and when a whole
 * SettingValues is applied. A QSignalSpy records the emissions; their number and first argument,
 * the key of the stored setting, are compared with what is expected.
 */
#include "settings/Settings.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

// A change says which stored setting changed, once, and only when its value did: a window
// that follows the settings neither misses a change nor redraws for nothing.
TEST(Settings, EachChangeIsSignalledOnceUnderItsKey) {
    // The rows share this object and run in order, so each starts from what the earlier ones
    // stored: the second setOutputFolder("/srv/videos") is silent because the first already set
    // that value.
    Settings settings;
    QSignalSpy changed(&settings, &Settings::changed);
    const struct {
        std::function<void()> change;
        const char* id; // nullptr: no change
    } cases[] = {
        {[&] { settings.setOutputFolder(QStringLiteral("/srv/videos")); }, "GUI/Output"},
        {[&] { settings.setOutputFolder(QStringLiteral("/srv/videos")); }, nullptr},
        {[&] { settings.setDestinationIndex(3); }, "GUI/DestIndex"},
        {[&] { settings.setRunCount(7); }, "GUI/RunCount"},
        {[&] { settings.setOverwriteExisting(true); }, "Settings/Rename"},
        {[&] { settings.setPriorityIndex(4); }, "Settings/Process"},
        {[&] { settings.setWhenDoneIndex(2); }, "Settings/Done"},
        {[&] { settings.setWhenDoneIndex(2); }, nullptr},
        {[&] { settings.setNoProgressSeconds(60); }, "Settings/NoProgressSeconds"},
        {[&] { settings.setFilesAtOnce(2); }, "Settings/FilesAtOnce"},
    };
    for (const auto& c : cases) {
        changed.clear();
        c.change();
        if (!c.id) {
            EXPECT_TRUE(changed.isEmpty());
            continue;
        }
        // ASSERT rather than EXPECT: at(0) below needs a recorded signal.
        ASSERT_EQ(changed.size(), 1) << c.id;
        EXPECT_EQ(changed.at(0).at(0).toString(), QString::fromLatin1(c.id));
    }
}

TEST(Settings, ValuesReadAtOnceSignalOnlyThoseThatDiffer) {
    Settings settings;
    // Starting from the current values leaves the other fields equal, so just the two edited ones
    // may signal.
    SettingValues values = settings.values();
    values.runCount = 5;
    values.filesAtOnce = 3;
    QSignalSpy changed(&settings, &Settings::changed);
    settings.setValues(values);
    QStringList ids;
    for (const QList<QVariant>& signal : changed)
        ids.append(signal.at(0).toString());
    // Comparing lists fixes the order of the signals too, run count before files at once.
    EXPECT_EQ(
        ids, (QStringList{QStringLiteral("GUI/RunCount"), QStringLiteral("Settings/FilesAtOnce")}));
    EXPECT_EQ(settings.runCount(), 5);
    EXPECT_EQ(settings.filesAtOnce(), 3);
}
