#include "mainwindow/ChosenFiles.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace ChosenFiles {

QString parentFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

OrderedMap<qint32, QString> sortedPathMap(QStringList paths) {
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(paths.begin(), paths.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    OrderedMap<qint32, QString> result;
    qint32 key = 0;
    for (const QString& path : paths)
        if (!path.isEmpty())
            result.add(key++, path);
    return result;
}

} // namespace ChosenFiles
