#include "platform/DesktopSeam.h"

#include "platform/ConsoleDesktop.h"

namespace {
DesktopSeam* installed = nullptr;
}

DesktopSeam& desktop() {
    static ConsoleDesktop console;
    return installed ? *installed : console;
}

std::optional<PowerAction> powerActionForChoice(int whenDone) {
    switch (whenDone) {
    case 1:
        return PowerAction::PowerOff;
    case 2:
        return PowerAction::Reboot;
    case 3:
        return PowerAction::Suspend;
    default:
        return std::nullopt;
    }
}

void setDesktop(DesktopSeam* seam) {
    installed = seam;
}
