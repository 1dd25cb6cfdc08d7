#include "platform/gui/ProgramIcon.h"

#include "app/AppState.h"

#include <QFileInfo>

QIcon programIcon(const QString& themeName, const QString& fileName,
                  QStyle::StandardPixmap standard, const QStyle* style) {
    const QIcon themed = QIcon::fromTheme(themeName);
    if (!themed.isNull() && !themed.availableSizes().isEmpty())
        return themed;
    const QString shipped = appState().AppFolder + QStringLiteral("icons/") + fileName;
    if (QFileInfo::exists(shipped))
        return QIcon(shipped);
    return style->standardIcon(standard);
}
