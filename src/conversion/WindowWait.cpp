#include "conversion/WindowWait.h"

namespace {

int g_waits = 0; // only the window's thread marks waits

} // namespace

WindowWait::WindowWait() {
    ++g_waits;
    Q_EMIT WindowWaitSignal::instance().changed();
}

WindowWait::~WindowWait() {
    --g_waits;
    Q_EMIT WindowWaitSignal::instance().changed();
}

bool WindowWait::active() {
    return g_waits > 0;
}

WindowWaitSignal& WindowWaitSignal::instance() {
    // Never destroyed: a wait may end during the program's exit, after statics are gone.
    static auto* const signal = new WindowWaitSignal;
    return *signal;
}
