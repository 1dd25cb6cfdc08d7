/*
 * Turns what a file dialog returns into full paths: a NUL-separated text is split into a list, and
 * a list is sorted into a map with consecutive keys.
 */
#include "dialogs/ChosenFiles.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace chosenFiles {

QString parentFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QStringList splitNulList(const QString& text) {
    // "/v", "a.avi" and "b.avi" joined by NULs give "/v/a.avi" and "/v/b.avi"; without a NUL the
    // text is one path.
    const qsizetype firstNul = text.indexOf(QChar(u'\0'));
    if (firstNul < 0)
        return {text};
    QString folder = text.left(firstNul);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QStringList paths;
    QString name;
    for (qsizetype i = firstNul + 1; i < text.size(); ++i) {
        if (text.at(i) == QChar(u'\0')) {
            paths.append(folder + name);
            name.clear();
        } else {
            name += text.at(i);
        }
    }
    // The last name has no NUL after it, so the loop leaves it in name.
    paths.append(folder + name);
    return paths;
}

OrderedMap<qint32, QString> sortedPathMap(QStringList paths) {
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(paths.begin(), paths.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    // Keys advance only for paths that are kept, so they stay 0, 1, 2 without gaps.
    OrderedMap<qint32, QString> result;
    qint32 key = 0;
    for (const QString& path : paths)
        if (!path.isEmpty())
            result.add(key++, path);
    return result;
}

} // namespace chosenFiles
