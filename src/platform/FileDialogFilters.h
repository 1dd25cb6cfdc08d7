#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of a file dialog's type list.
struct FileDialogFilter {
    QString text;         // shown exactly as given
    QStringList patterns; // the names it lists
};

// "Text|patterns|Text|patterns..." (patterns separated by ';') as file dialog entries; a text
// without patterns after it is dropped. "*.*" means every file, so it becomes "*", which also
// lists names without a dot.
QList<FileDialogFilter> fileDialogFilters(const QString& filter);

// An entry as a Qt name filter: the text, then the patterns in parentheses, which is where
// QFileDialog reads them from. A dialog told to hide those details shows the text alone, so an
// entry whose text already names its patterns shows them once.
QString qtNameFilter(const FileDialogFilter& entry);
QStringList qtNameFilters(const QString& filter);
