#include "mainwindow/FilterList.h"

#include <QCoreApplication>

#include <algorithm>

void FilterList::addType(const QString& description, const QString& extension) {
    m_entries.append({description, extension});
}

void FilterList::clear() {
    m_entries.clear();
}

void FilterList::sort() {
    // QString's operator< compares code units, which is the order wanted here.
    std::stable_sort(
        m_entries.begin(), m_entries.end(),
        [](const FilterEntry& a, const FilterEntry& b) { return a.description < b.description; });
}

namespace {

// The closing entry of every filter: "All files (*.*)|*.*".
QString allFilesEntry() {
    return QCoreApplication::translate("FilterList", "All files (*.*)") + QStringLiteral("|*.*");
}

} // namespace

QString FilterList::fullString() {
    sort();
    QStringList all;
    QString types;
    for (const FilterEntry& e : m_entries) {
        all.append(e.extension);
        types += e.description + QStringLiteral(" (") + e.extension + QStringLiteral(")|") +
                 e.extension + u'|';
    }
    return QCoreApplication::translate("FilterList", "All supported types") + u'|' +
           all.join(u';') + u'|' + types + allFilesEntry();
}

QString withMoreTypes(const QString& filter, const QList<FilterEntry>& extra) {
    const QString allFiles = allFilesEntry();
    QStringList parts = filter.split(u'|');
    if (extra.isEmpty() || !filter.endsWith(allFiles) || parts.size() < 2)
        return filter;
    QStringList all = parts.at(1).split(u';', Qt::SkipEmptyParts);
    QString types;
    for (const FilterEntry& e : extra) {
        for (const QString& pattern : e.extension.split(u';', Qt::SkipEmptyParts))
            if (!all.contains(pattern))
                all.append(pattern);
        types += e.description + QStringLiteral(" (") + e.extension + QStringLiteral(")|") +
                 e.extension + u'|';
    }
    // The first entry is the one the dialog opens on: it lists every type the program takes.
    parts[1] = all.join(u';');
    const QString joined = parts.join(u'|');
    return joined.chopped(allFiles.size()) + types + allFiles;
}

QStringList filterPatterns(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList patterns;
    for (qsizetype i = 1; i < parts.size(); i += 2)
        for (const QString& pattern : parts.at(i).split(u';', Qt::SkipEmptyParts))
            if (pattern != QLatin1String("*.*") && !patterns.contains(pattern))
                patterns.append(pattern);
    return patterns;
}

namespace {

// A type's description (to translate) and its patterns.
struct TypeText {
    const char* description;
    const char* patterns;
};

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

QString videoFileFilter() {
    FilterList list;
    for (const TypeText& type : kTypes) {
        const FilterEntry entry = entryOf(type);
        list.addType(entry.description, entry.extension);
    }
    QList<FilterEntry> more;
    for (const TypeText& type : kMoreTypes)
        more.append(entryOf(type));
    return withMoreTypes(list.fullString(), more);
}
