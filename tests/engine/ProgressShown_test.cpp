/*
 * Checks how one progress step is turned into what is displayed: a line of timing text, a bar
 * position and a percentage. Before the first file all three are empty, and a share that is not
 * known stays empty instead of being shown as zero.
 */
#include "engine/ProgressShown.h"

#include <QLocale>
#include <gtest/gtest.h>

// Every front end shows a step in these words: the window, the terminal and the tests' view.
TEST(ProgressShown, TellsAStepInTheWordsOfTheFrontEnds) {
    // Uses the system locale as the shown text does, since the decimal sign differs between
    // systems and a fixed 32.5% would fail on some.
    const auto percent = [](double value) {
        return QLocale::system().toString(value, 'f', 1) + u'%';
    };
    const struct {
        const char* what;
        BatchProgress step;
        // The position is rounded and held within this maximum: 12.4 of 40 gives 12, 50.0 of 40
        // gives 40, and a maximum of 0 leaves the bar at 0.
        int barMaximum;
        QString timing;
        std::optional<int> bar;
        std::optional<QString> share;
    } cases[] = {
        {"before the first file", {0, 3, 0, {}, -1, 0, {}, {}}, 30, QString(), {}, {}},
        {"a step with an estimate",
         {2, 5, 65, 180, 1, 40, 12.4, 0.325},
         40,
         QStringLiteral("File 2 of 5 \u00b7 1:05 elapsed \u00b7 about 3 min left"),
         12,
         percent(32.5)},
        {"halves round to the even second",
         {1, 1, 3, {}, 0, 20, 2.5, {}},
         10,
         QStringLiteral("File 1 of 1 \u00b7 0:03 elapsed"),
         2,
         {}},
        {"beyond the bar",
         {1, 1, 3, {}, 0, 100, 50.0, 1.0},
         40,
         QStringLiteral("File 1 of 1 \u00b7 0:03 elapsed"),
         40,
         percent(100.0)},
        {"no length known",
         {1, 1, 3, {}, 0, 0, 7.0, {}},
         0,
         QStringLiteral("File 1 of 1 \u00b7 0:03 elapsed"),
         0,
         {}},
    };
    for (const auto& c : cases) {
        const ProgressShown shown = ProgressShown::of(c.step, c.barMaximum);
        EXPECT_EQ(shown.fileCount, c.step.fileCount) << c.what;
        EXPECT_EQ(shown.timing, c.timing) << c.what;
        EXPECT_EQ(shown.filePercent, c.step.filePercent) << c.what;
        EXPECT_EQ(shown.barValue, c.bar) << c.what;
        EXPECT_EQ(shown.percent, c.share) << c.what;
    }
}
