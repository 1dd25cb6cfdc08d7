#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of a file dialog's type list.
struct FileDialogFilter {
    QString text;         // shown exactly as given
    QStringList patterns; // the names it lists; "*" is every file, names without a dot too

    bool operator==(const FileDialogFilter&) const = default;
};

// An entry as a Qt name filter: the text, then the patterns in parentheses, which is where
// QFileDialog reads them from. A dialog told to hide those details shows the text alone, so an
// entry whose text already names its patterns shows them once.
QString qtNameFilter(const FileDialogFilter& entry);
QStringList qtNameFilters(const QList<FileDialogFilter>& filters);
