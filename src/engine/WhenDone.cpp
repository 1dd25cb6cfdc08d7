#include "engine/WhenDone.h"

WhenDone whenDoneAt(int listIndex) {
    switch (listIndex) {
    case 1:
        return WhenDone::ShutDown;
    case 2:
        return WhenDone::Reboot;
    case 3:
        return WhenDone::StandBy;
    default:
        return WhenDone::ShowCompletion;
    }
}

int whenDoneListIndex(WhenDone choice) {
    switch (choice) {
    case WhenDone::ShutDown:
        return 1;
    case WhenDone::Reboot:
        return 2;
    case WhenDone::StandBy:
        return 3;
    case WhenDone::Nothing:
    case WhenDone::ShowCompletion:
        break;
    }
    return 0;
}

std::optional<PowerAction> powerActionFor(WhenDone choice) {
    switch (choice) {
    case WhenDone::ShutDown:
        return PowerAction::PowerOff;
    case WhenDone::Reboot:
        return PowerAction::Reboot;
    case WhenDone::StandBy:
        return PowerAction::Suspend;
    case WhenDone::Nothing:
    case WhenDone::ShowCompletion:
        break;
    }
    return std::nullopt;
}
