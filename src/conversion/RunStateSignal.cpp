#include "conversion/RunStateSignal.h"

#include <QCoreApplication>
#include <QThread>

RunStateSignal& RunStateSignal::instance() {
    // Never destroyed: runs may end during the program's exit, after statics are gone.
    static auto* const signal = new RunStateSignal;
    return *signal;
}

void RunStateSignal::notify() {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        Q_EMIT instance().changed();
}
