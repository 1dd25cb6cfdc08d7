#pragma once

#include "platform/FileDialogFilters.h"

#include <QList>
#include <QString>
#include <QStringList>

struct FilterEntry {
    QString description;
    QString extension; // patterns separated by ';'
};

// File types for the open dialog.
class FilterList {
  public:
    void addType(const QString& description, const QString& extension);
    void clear();
    // Stable sort by description, comparing UTF-16 code units (capitals before small letters).
    void sort();
    // Sorts, then gives the dialog's entries: "All supported types" with every pattern, each
    // type as "<description> (<patterns>)", and "All files (*.*)".
    QList<FileDialogFilter> dialogFilters();

    qint32 count() const { return static_cast<qint32>(m_entries.size()); }
    const QList<FilterEntry>& entries() const { return m_entries; }

  private:
    QList<FilterEntry> m_entries;
};

// filters with more types: the patterns of extra join those of its first entry (without
// repeats), and each of extra, in order, becomes an entry before the closing "All files" one.
// The other entries stay as they were; a list without that closing entry is left alone.
QList<FileDialogFilter> withMoreTypes(QList<FileDialogFilter> filters,
                                      const QList<FilterEntry>& extra);

// Every pattern that the entries name, in order and without repeats; the "All files" pattern
// is left out.
QStringList filterPatterns(const QList<FileDialogFilter>& filters);

// The open dialog's filter of the supported video types, in the user's language.
QList<FileDialogFilter> videoFileFilter();
