#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>

// A list of paths in a file: each name's bytes followed by a NUL, the one byte no path holds.
// Writes files to path; a failure telling why when it cannot.
Outcome writeFileList(const QString& path, const QStringList& files);
