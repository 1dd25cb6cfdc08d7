#include "platform/gui/ProgramIcon.h"

#include <QFileInfo>

QIcon programIcon(const QString& themeName, const QString& shippedPath,
                  QStyle::StandardPixmap standard, const QStyle* style) {
    const QIcon themed = QIcon::fromTheme(themeName);
    if (!themed.isNull() && !themed.availableSizes().isEmpty())
        return themed;
    if (QFileInfo::exists(shippedPath))
        return QIcon(shippedPath);
    return style->standardIcon(standard);
}
