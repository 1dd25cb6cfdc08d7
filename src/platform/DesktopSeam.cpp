#include "platform/DesktopSeam.h"

#include "platform/ConsoleDesktop.h"

namespace {
DesktopSeam* installed = nullptr;
}

DesktopSeam& desktop() {
    static ConsoleDesktop console;
    return installed ? *installed : console;
}

void setDesktop(DesktopSeam* seam) {
    installed = seam;
}
