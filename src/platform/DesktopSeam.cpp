/*
 * Keeps one process-wide seam pointer and builds the "later" calls on the waiting ones, so a seam
 * that answers at once need not override them.
 */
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

void DesktopSeam::askYesNoLater(const QString& text, const QString& title, QObject* context,
                                std::function<void(bool yes)> answered) {
    // askYesNo may run an event loop in which context is deleted, which clears this pointer. A
    // null context counts as gone too.
    const QPointer<QObject> alive(context);
    const bool yes = askYesNo(text, title);
    if (alive)
        answered(yes);
}

void DesktopSeam::showMessageLater(const QString& text, const QString& title, QObject* context,
                                   std::function<void()> closed) {
    const QPointer<QObject> alive(context);
    showMessage(text, title);
    if (alive && closed)
        closed();
}
