/*
 * Builds Qt's filter strings from the entries, in their order: "Video" with *.mkv and *.mp4
 * becomes "Video (*.mkv *.mp4)".
 */
#include "platform/FileDialogFilters.h"

QString qtNameFilter(const FileDialogFilter& entry) {
    return entry.text + QStringLiteral(" (") + entry.patterns.join(u' ') + u')';
}

QStringList qtNameFilters(const QList<FileDialogFilter>& filters) {
    QStringList result;
    for (const FileDialogFilter& entry : filters)
        result.append(qtNameFilter(entry));
    return result;
}
