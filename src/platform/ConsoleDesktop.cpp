#include "platform/ConsoleDesktop.h"

#include "base/VisibleText.h"
#include "platform/LogindPower.h"

#include <QCoreApplication>

#include <cstdio>

void ConsoleDesktop::showMessage(const QString& text, const QString& title) {
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    // A message's own lines stay lines; any other control character, from a name it quotes,
    // is shown escaped rather than sent to the terminal.
    QStringList lines =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (QString& line : lines)
        line = VisibleText::shown(line);
    std::fprintf(stderr, "%s: %s\n", qPrintable(VisibleText::shown(caption)),
                 qPrintable(lines.join(u'\n')));
}

bool ConsoleDesktop::askYesNo(const QString& text, const QString& title) {
    showMessage(text, title);
    return false;
}

void ConsoleDesktop::runPowerAction(PowerAction action) {
    logindPowerAction(action);
}
