/*
 * Builds a help option whose description is translated when called.
 */
#include "app/CommandLineHelp.h"

#include <QCoreApplication>

QCommandLineOption helpOption(const QStringList& names) {
    return QCommandLineOption(names, QCoreApplication::translate("CommandLine", "Show this help."));
}
