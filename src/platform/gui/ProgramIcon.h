#pragma once

#include <QIcon>
#include <QStyle>

// The desktop theme's icon by name, else the one shipped in the program folder's icons/,
// else Qt's own standard icon.
QIcon programIcon(const QString& themeName, const QString& fileName,
                  QStyle::StandardPixmap standard, const QStyle* style);
