#include "platform/FileDialogFilters.h"

QList<FileDialogFilter> fileDialogFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QList<FileDialogFilter> result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        FileDialogFilter entry{parts.at(i), {}};
        for (const QString& pattern : parts.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (trimmed.isEmpty())
                continue;
            entry.patterns.append(trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
        }
        result.append(entry);
    }
    return result;
}

QString qtNameFilter(const FileDialogFilter& entry) {
    return entry.text + QStringLiteral(" (") + entry.patterns.join(u' ') + u')';
}

QStringList qtNameFilters(const QString& filter) {
    QStringList result;
    for (const FileDialogFilter& entry : fileDialogFilters(filter))
        result.append(qtNameFilter(entry));
    return result;
}
