#include "platform/ConsoleDesktop.h"

#include "platform/LogindPower.h"

#include <QCoreApplication>

#include <cstdio>

void ConsoleDesktop::showMessage(const QString& text, const QString& title) {
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
}

bool ConsoleDesktop::askYesNo(const QString& text, const QString& title) {
    showMessage(text, title);
    return false;
}

void ConsoleDesktop::runPowerAction(PowerAction action) {
    logindPowerAction(action);
}
