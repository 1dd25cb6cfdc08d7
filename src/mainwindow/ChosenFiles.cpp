/*
 * Turns what a file dialog returns into a folder path or an ordered list, using plain string work
 * without touching the disk.
 */
#include "mainwindow/ChosenFiles.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace ChosenFiles {

QString parentFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    // For "/clip.mp4" the slash is at 0, and left(0) would give empty text, the result for no
    // slash.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QStringList sortedPaths(QStringList paths) {
    QCollator collator{QLocale::system()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(paths.begin(), paths.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    paths.removeAll(QString());
    return paths;
}

} // namespace ChosenFiles
