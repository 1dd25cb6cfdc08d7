#include "engine/WhenDone.h"

#include <gtest/gtest.h>

// The list's entries become choices and back; only the last three leave the machine.
TEST(WhenDone, ListEntriesAreChoicesAndOnlyThreeArePowerActions) {
    const struct {
        int index;
        WhenDone choice;
        std::optional<PowerAction> action;
    } cases[] = {
        {0, WhenDone::ShowCompletion, std::nullopt},
        {1, WhenDone::ShutDown, PowerAction::PowerOff},
        {2, WhenDone::Reboot, PowerAction::Reboot},
        {3, WhenDone::StandBy, PowerAction::Suspend},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(whenDoneAt(c.index), c.choice) << c.index;
        EXPECT_EQ(whenDoneListIndex(c.choice), c.index) << c.index;
        EXPECT_EQ(powerActionFor(c.choice), c.action) << c.index;
    }
    // Outside the list: "Do nothing". A batch without windows does nothing at all.
    for (const int outside : {-1, 4, 99})
        EXPECT_EQ(whenDoneAt(outside), WhenDone::ShowCompletion) << outside;
    EXPECT_EQ(powerActionFor(WhenDone::Nothing), std::nullopt);
    EXPECT_EQ(whenDoneListIndex(WhenDone::Nothing), 0);
}
