#pragma once

#include <QIcon>
#include <QStyle>

// The desktop theme's icon by name, else the shipped file at shippedPath, else Qt's own
// standard icon.
QIcon programIcon(const QString& themeName, const QString& shippedPath,
                  QStyle::StandardPixmap standard, const QStyle* style);
