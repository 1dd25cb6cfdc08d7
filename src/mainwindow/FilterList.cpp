/*
 * Builds the open dialog's filter entries from tables of type descriptions and ';'-separated
 * patterns. videoFileFilter translates the first table into a FilterList, whose dialogFilters
 * sorts it and frames it with the "All supported types" and "All files" entries. withMoreTypes
 * then slips the second table in before the closing entry, unsorted. Code here relies on that
 * frame: the combined entry stands first and the catch-all last. filterPatterns goes the other way
 * and flattens finished entries into a plain list of patterns.
 */
#include "mainwindow/FilterList.h"

#include <QCoreApplication>

#include <algorithm>

void FilterList::addType(const QString& description, const QString& extension) {
    m_entries.append({description, extension});
}

void FilterList::clear() {
    m_entries.clear();
}

// Types with equal descriptions keep the order they were added in. Code unit order puts "NUT
// files" ahead of "Nullsoft Video files", as 'U' is less than 'u'.
void FilterList::sort() {
    // QString's operator< compares code units, which is the order wanted here.
    std::stable_sort(
        m_entries.begin(), m_entries.end(),
        [](const FilterEntry& a, const FilterEntry& b) { return a.description < b.description; });
}

namespace {

// The closing entry of every list: every file, those without a dot in the name too.
FileDialogFilter allFilesEntry() {
    return {QCoreApplication::translate("FilterList", "All files (*.*)"), {QStringLiteral("*")}};
}

// "MPEG-4 files" with "*.mp4;*.m4v" becomes the label "MPEG-4 files (*.mp4;*.m4v)" and two
// separate patterns. Empty parts, as after a trailing ';', are dropped from the patterns but stay
// in the label.
FileDialogFilter typeEntry(const FilterEntry& type) {
    return {type.description + QStringLiteral(" (") + type.extension + u')',
            type.extension.split(u';', Qt::SkipEmptyParts)};
}

} // namespace

// Sorts the stored entries themselves, so entries() shows the new order afterwards too. With no
// types added, the result is still the first entry, without patterns, and the closing one.
QList<FileDialogFilter> FilterList::dialogFilters() {
    sort();
    FileDialogFilter all{QCoreApplication::translate("FilterList", "All supported types"), {}};
    QList<FileDialogFilter> filters{all};
    for (const FilterEntry& e : m_entries) {
        // Adds to the copy inside the list, not to the local variable. A pattern shared by two
        // types would appear twice here.
        filters.first().patterns += e.extension.split(u';', Qt::SkipEmptyParts);
        filters.append(typeEntry(e));
    }
    filters.append(allFilesEntry());
    return filters;
}

QList<FileDialogFilter> withMoreTypes(QList<FileDialogFilter> filters,
                                      const QList<FilterEntry>& extra) {
    // The closing entry is recognised by its translated text as well as its pattern, so filters
    // must have been built in the language now in use. Two entries are the least that can hold
    // both the combined entry and the closing one.
    if (extra.isEmpty() || filters.size() < 2 || filters.last() != allFilesEntry())
        return filters;
    // Taken off so that the new types can simply be appended, and put back at the end.
    const FileDialogFilter allFiles = filters.takeLast();
    // The first entry is the one the dialog opens on: it lists every type the program takes.
    QStringList all = filters.first().patterns;
    for (const FilterEntry& e : extra) {
        for (const QString& pattern : e.extension.split(u';', Qt::SkipEmptyParts))
            if (!all.contains(pattern))
                all.append(pattern);
        filters.append(typeEntry(e));
    }
    filters.first().patterns = all;
    filters.append(allFiles);
    return filters;
}

// Skips only the bare "*", which would otherwise let every file through when the result is used to
// match names.
QStringList filterPatterns(const QList<FileDialogFilter>& filters) {
    QStringList patterns;
    for (const FileDialogFilter& entry : filters)
        for (const QString& pattern : entry.patterns)
            if (pattern != QLatin1String("*") && !patterns.contains(pattern))
                patterns.append(pattern);
    return patterns;
}

namespace {

// A type's description (to translate) and its patterns.
struct TypeText {
    const char* description;
    const char* patterns;
};

// The macro only marks the text for the translation tools; entryOf looks it up at run time, and
// its context must be the same "FilterList". The order of rows does not set the order in the
// dialog, because these types are sorted by their translated descriptions. Those of kMoreTypes
// keep their table order.
const TypeText kTypes[] = {
    {QT_TRANSLATE_NOOP("FilterList", "3GPP files"), "*.3gp;*.3g2"},
    {QT_TRANSLATE_NOOP("FilterList", "AVI files"), "*.avi"},
    {QT_TRANSLATE_NOOP("FilterList", "AviSynth script files"), "*.avs"},
    {QT_TRANSLATE_NOOP("FilterList", "DivX video files"), "*.divx"},
    {QT_TRANSLATE_NOOP("FilterList", "Flash Video files"), "*.flv"},
    {QT_TRANSLATE_NOOP("FilterList", "HD QuickTime files"), "*.hdmov"},
    {QT_TRANSLATE_NOOP("FilterList", "Matroska files"), "*.mkv"},
    {QT_TRANSLATE_NOOP("FilterList", "Motion-JPEG video files"), "*.mjpg"},
    {QT_TRANSLATE_NOOP("FilterList", "MPEG video files"), "*.mpg;*.m2v;*.mpeg;*.mpv"},
    {QT_TRANSLATE_NOOP("FilterList", "MPEG-4 files"), "*.mp4;*.m4v"},
    {QT_TRANSLATE_NOOP("FilterList", "Nullsoft Video files"), "*.nsv"},
    {QT_TRANSLATE_NOOP("FilterList", "NUT files"), "*.nut"},
    {QT_TRANSLATE_NOOP("FilterList", "QuickTime files"), "*.qt;*.mov"},
    {QT_TRANSLATE_NOOP("FilterList", "RealMedia files"), "*.rm"},
    {QT_TRANSLATE_NOOP("FilterList", "Smacker files"), "*.smk"},
    {QT_TRANSLATE_NOOP("FilterList", "MPEG-2 Transport Stream files"), "*.ts"},
    {QT_TRANSLATE_NOOP("FilterList", "Vorbis files"), "*.ogm"},
    {QT_TRANSLATE_NOOP("FilterList", "Windows Media Video files"), "*.wmv;*.asf"},
};

// Today's audio files and video containers follow the classic types.
const TypeText kMoreTypes[] = {
    {QT_TRANSLATE_NOOP("FilterList", "Audio files"), "*.mp3;*.m4a;*.ogg;*.opus;*.flac;*.wav"},
    {QT_TRANSLATE_NOOP("FilterList", "WebM files"), "*.webm"},
    {QT_TRANSLATE_NOOP("FilterList", "AVCHD files"), "*.mts;*.m2ts"},
    {QT_TRANSLATE_NOOP("FilterList", "DVD video files"), "*.vob"},
    {QT_TRANSLATE_NOOP("FilterList", "Ogg video files"), "*.ogv"},
};

FilterEntry entryOf(const TypeText& type) {
    return {QCoreApplication::translate("FilterList", type.description),
            QString::fromLatin1(type.patterns)};
}

} // namespace

QList<FileDialogFilter> videoFileFilter() {
    FilterList list;
    for (const TypeText& type : kTypes) {
        const FilterEntry entry = entryOf(type);
        list.addType(entry.description, entry.extension);
    }
    // Kept out of the FilterList, whose sort would mix these types in among the classic ones.
    QList<FilterEntry> more;
    for (const TypeText& type : kMoreTypes)
        more.append(entryOf(type));
    return withMoreTypes(list.dialogFilters(), more);
}
