#pragma once

#include "platform/DesktopSeam.h"

#include <optional>

// What follows a batch that was not aborted.
enum class WhenDone {
    Nothing,        // not even the completion window: a front end without windows, a plan's host
    ShowCompletion, // the list's "Do nothing": the completion window says the batch has ended
    ShutDown,
    Reboot,
    StandBy,
};

// The when-done list's entries, in list order (0 "Do nothing" .. 3 "Enter stand by"); an index
// outside the list is "Do nothing".
WhenDone whenDoneAt(int listIndex);
int whenDoneListIndex(WhenDone choice);

// The power action of a choice; none for the two that leave the machine on.
std::optional<PowerAction> powerActionFor(WhenDone choice);
