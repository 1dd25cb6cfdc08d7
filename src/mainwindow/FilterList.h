#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct FilterEntry {
    QString description;
    QString extension; // patterns separated by ';'
};

// File types for the open dialog, written as one filter text.
class FilterList {
  public:
    void addType(const QString& description, const QString& extension);
    void clear();
    // Stable sort by description, comparing UTF-16 code units (capitals before small letters).
    void sort();
    // Sorts, then gives "All supported types|<all patterns>|<each type>|All files (*.*)|*.*".
    QString fullString();

    qint32 count() const { return static_cast<qint32>(m_entries.size()); }
    const QList<FilterEntry>& entries() const { return m_entries; }

  private:
    QList<FilterEntry> m_entries;
};

// filter with more types: the patterns of extra join those of its first entry (without
// repeats), and each of extra, in order, becomes an entry before the closing "All files" one.
// The other entries stay as they were.
QString withMoreTypes(const QString& filter, const QList<FilterEntry>& extra);

// Every pattern that a filter's types name, in order and without repeats; the "All files"
// pattern is left out.
QStringList filterPatterns(const QString& filter);

// The open dialog's filter of the supported video types, in the user's language.
QString videoFileFilter();
