#pragma once

#include <QCommandLineOption>
#include <QStringList>

// The help option of both programs, under names: Qt's own would offer --help-all, listing the
// toolkit's options, which neither program hands to the toolkit.
QCommandLineOption helpOption(const QStringList& names);
