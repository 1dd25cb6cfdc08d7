/*
 * Turns a target into a URL and passes it to the desktop; resolveTarget first places bare file
 * names in the program folder.
 */
#include "mainwindow/ShellOpen.h"

#include "platform/DesktopSeam.h"

#include <QUrl>

namespace ShellOpen {

QString resolveTarget(const QString& target, const QString& programFolder) {
    // With the folder "/opt/app/", "help.html" becomes "/opt/app/help.html". The two are joined as
    // they are, so the folder must bring its own slash.
    if (!target.contains(u'/') && !target.contains(u'\\') && !target.contains(u':'))
        return programFolder + target;
    return target;
}

bool shellOpen(const QString& target, const QString& programFolder) {
    const QString resolved = resolveTarget(target, programFolder);
    if (resolved.isEmpty())
        return false;
    // A path goes through fromLocalFile, so that a '#' or '%' in a file name is not read as URL
    // syntax.
    const QUrl url = resolved.startsWith(u'/') ? QUrl::fromLocalFile(resolved)
                                               : QUrl(resolved, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return desktop().openUrl(url);
}

} // namespace ShellOpen
