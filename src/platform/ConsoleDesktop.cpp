#include "platform/ConsoleDesktop.h"

#include "app/AppState.h"
#include "platform/LogindPower.h"

#include <cstdio>

void ConsoleDesktop::showMessage(const QString& text, const QString& title) {
    const QString caption = title.isEmpty() ? appState().ProductName : title;
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
}

bool ConsoleDesktop::askYesNo(const QString& text, const QString& title) {
    showMessage(text, title);
    return false;
}

void ConsoleDesktop::runPowerAction(PowerAction action) {
    logindPowerAction(action);
}
