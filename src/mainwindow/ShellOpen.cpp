#include "mainwindow/ShellOpen.h"

#include "platform/DesktopSeam.h"
#include "settings/AppState.h"

#include <QUrl>

namespace ShellOpen {

QString resolveTarget(const QString& target) {
    if (!target.contains(u'/') && !target.contains(u'\\') && !target.contains(u':'))
        return appState().appFolder + target;
    return target;
}

bool shellOpen(const QString& target) {
    const QString resolved = resolveTarget(target);
    if (resolved.isEmpty())
        return false;
    const QUrl url = resolved.startsWith(u'/') ? QUrl::fromLocalFile(resolved)
                                               : QUrl(resolved, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return desktop().openUrl(url);
}

} // namespace ShellOpen
