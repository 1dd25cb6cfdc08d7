#pragma once

#include <QIcon>
#include <QStyle>

// The desktop theme's icon by name, else the shipped file at shippedPath, else Qt's own
// standard icon.
QIcon programIcon(const QString& themeName, const QString& shippedPath,
                  QStyle::StandardPixmap standard, const QStyle* style);

// The same for a control on palette: on a dark palette a shipped icon has its light and dark
// tones swapped (its hues stay), so that its dark outlines stay visible.
QIcon controlIcon(const QString& themeName, const QString& shippedPath,
                  QStyle::StandardPixmap standard, const QStyle* style, const QPalette& palette);

// Whether a palette is a dark colour scheme (light text on dark windows).
bool isDarkPalette(const QPalette& palette);
