/*
 * Builds and takes apart the file dialog's filter text, in which descriptions and pattern lists
 * alternate, separated by '|'. Types collect in a clsFilterList, which sorts them and writes them
 * between an entry for all supported types and one for all files. Further types can then be
 * inserted into that finished text, and the patterns read back from it. The program's video filter
 * is made along this path and stored in the shared application state.
 */
#include "dialogs/clsFilterList.h"

#include "base/AppState.h"

#include <QCoreApplication>

#include <algorithm>

void clsFilterList::addType(const QString& Description, const QString& Extension) {
    m_entries.append({Description, Extension});
}

void clsFilterList::Clear() {
    m_entries.clear();
}

void clsFilterList::Sort() {
    // QString's operator< compares code units, which is the order wanted here.
    std::stable_sort(
        m_entries.begin(), m_entries.end(),
        [](const FilterEntry& a, const FilterEntry& b) { return a.Description < b.Description; });
}

namespace {

// The closing entry of every filter: "All files (*.*)|*.*".
QString allFilesEntry() {
    // withMoreTypes looks for this exact text at the end of a filter, so both must be produced
    // under the same translation.
    return QCoreApplication::translate("clsFilterList", "All files (*.*)") + QStringLiteral("|*.*");
}

} // namespace

// Sorts the stored entries as a side effect. With only "AVI files" and "*.avi" the result is "All
// supported types|*.avi|AVI files (*.avi)|*.avi|All files (*.*)|*.*".
QString clsFilterList::fullString() {
    Sort();
    QStringList all;
    QString types;
    for (const FilterEntry& e : m_entries) {
        all.append(e.Extension);
        types += e.Description + QStringLiteral(" (") + e.Extension + QStringLiteral(")|") +
                 e.Extension + u'|';
    }
    return QCoreApplication::translate("clsFilterList", "All supported types") + u'|' +
           all.join(u';') + u'|' + types + allFilesEntry();
}

QString withMoreTypes(const QString& filter, const QList<FilterEntry>& extra) {
    const QString allFiles = allFilesEntry();
    QStringList parts = filter.split(u'|');
    // A filter that does not end with the closing entry has no known place for the new types, so
    // it comes back unchanged.
    if (extra.isEmpty() || !filter.endsWith(allFiles) || parts.size() < 2)
        return filter;
    QStringList all = parts.at(1).split(u';', Qt::SkipEmptyParts);
    QString types;
    for (const FilterEntry& e : extra) {
        // Only the combined list skips patterns it already has; the type still gets its own entry
        // below.
        for (const QString& pattern : e.Extension.split(u';', Qt::SkipEmptyParts))
            if (!all.contains(pattern))
                all.append(pattern);
        types += e.Description + QStringLiteral(" (") + e.Extension + QStringLiteral(")|") +
                 e.Extension + u'|';
    }
    // The first entry is the one the dialog opens on: it lists every type the program takes.
    parts[1] = all.join(u';');
    // In a filter made by fullString the second part is not the closing entry, so the text still
    // ends with allFiles and can be cut by its length to put the new types before it.
    const QString joined = parts.join(u'|');
    return joined.chopped(allFiles.size()) + types + allFiles;
}

QStringList filterPatterns(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList patterns;
    // Odd parts hold the patterns, even ones the descriptions. The combined entry comes first, so
    // the patterns of the single types mostly turn up again and are dropped as duplicates.
    for (qsizetype i = 1; i < parts.size(); i += 2)
        for (const QString& pattern : parts.at(i).split(u';', Qt::SkipEmptyParts))
            if (pattern != QLatin1String("*.*") && !patterns.contains(pattern))
                patterns.append(pattern);
    return patterns;
}

namespace {

// A type's description (to translate) and its patterns.
struct TypeText {
    // Kept untranslated; QT_TRANSLATE_NOOP only marks the text for the translation tools, and
    // entryOf looks it up at run time.
    const char* description;
    const char* patterns;
};

const TypeText kTypes[] = {
    {QT_TRANSLATE_NOOP("clsFilterList", "3GPP files"), "*.3gp;*.3g2"},
    {QT_TRANSLATE_NOOP("clsFilterList", "AVI files"), "*.avi"},
    {QT_TRANSLATE_NOOP("clsFilterList", "AviSynth script files"), "*.avs"},
    {QT_TRANSLATE_NOOP("clsFilterList", "DivX video files"), "*.divx"},
    {QT_TRANSLATE_NOOP("clsFilterList", "Flash Video files"), "*.flv"},
    {QT_TRANSLATE_NOOP("clsFilterList", "HD QuickTime files"), "*.hdmov"},
    {QT_TRANSLATE_NOOP("clsFilterList", "Matroska files"), "*.mkv"},
    {QT_TRANSLATE_NOOP("clsFilterList", "Motion-JPEG video files"), "*.mjpg"},
    {QT_TRANSLATE_NOOP("clsFilterList", "MPEG video files"), "*.mpg;*.m2v;*.mpeg;*.mpv"},
    {QT_TRANSLATE_NOOP("clsFilterList", "MPEG-4 files"), "*.mp4;*.m4v"},
    {QT_TRANSLATE_NOOP("clsFilterList", "Nullsoft Video files"), "*.nsv"},
    {QT_TRANSLATE_NOOP("clsFilterList", "NUT files"), "*.nut"},
    {QT_TRANSLATE_NOOP("clsFilterList", "QuickTime files"), "*.qt;*.mov"},
    {QT_TRANSLATE_NOOP("clsFilterList", "RealMedia files"), "*.rm"},
    {QT_TRANSLATE_NOOP("clsFilterList", "Smacker files"), "*.smk"},
    {QT_TRANSLATE_NOOP("clsFilterList", "MPEG-2 Transport Stream files"), "*.ts"},
    {QT_TRANSLATE_NOOP("clsFilterList", "Vorbis files"), "*.ogm"},
    {QT_TRANSLATE_NOOP("clsFilterList", "Windows Media Video files"), "*.wmv;*.asf"},
};

// Today's audio files and video containers follow the classic types.
const TypeText kMoreTypes[] = {
    {QT_TRANSLATE_NOOP("clsFilterList", "Audio files"), "*.mp3;*.m4a;*.ogg;*.opus;*.flac;*.wav"},
    {QT_TRANSLATE_NOOP("clsFilterList", "WebM files"), "*.webm"},
    {QT_TRANSLATE_NOOP("clsFilterList", "AVCHD files"), "*.mts;*.m2ts"},
    {QT_TRANSLATE_NOOP("clsFilterList", "DVD video files"), "*.vob"},
    {QT_TRANSLATE_NOOP("clsFilterList", "Ogg video files"), "*.ogv"},
};

FilterEntry entryOf(const TypeText& type) {
    return {QCoreApplication::translate("clsFilterList", type.description),
            QString::fromLatin1(type.patterns)};
}

} // namespace

// The descriptions are translated during this call, so the translator has to be installed before
// it. The classic types are sorted by their translated text, while the later ones keep their table
// order behind them.
void buildVideoFilter() {
    clsFilterList list;
    for (const TypeText& type : kTypes) {
        const FilterEntry entry = entryOf(type);
        list.addType(entry.Description, entry.Extension);
    }
    QList<FilterEntry> more;
    for (const TypeText& type : kMoreTypes)
        more.append(entryOf(type));
    appState().VideoFileFilter = withMoreTypes(list.fullString(), more);
}
