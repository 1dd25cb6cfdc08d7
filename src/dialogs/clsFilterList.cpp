#include "dialogs/clsFilterList.h"

#include "base/AppState.h"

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

QString clsFilterList::fullString() {
    Sort();
    QStringList all;
    QString types;
    for (const FilterEntry& e : m_entries) {
        all.append(e.Extension);
        types += e.Description + QStringLiteral(" (") + e.Extension + QStringLiteral(")|") +
                 e.Extension + u'|';
    }
    return QStringLiteral("All supported types|") + all.join(u';') + u'|' + types +
           QStringLiteral("All files (*.*)|*.*");
}

namespace {

const QString kAllFiles = QStringLiteral("All files (*.*)|*.*");

} // namespace

QString withMoreTypes(const QString& filter, const QList<FilterEntry>& extra) {
    if (extra.isEmpty() || !filter.endsWith(kAllFiles))
        return filter;
    QStringList all = filterPatterns(filter);
    QString types;
    for (const FilterEntry& e : extra) {
        for (const QString& pattern : e.Extension.split(u';'))
            if (!all.contains(pattern))
                all.append(pattern);
        types += e.Description + QStringLiteral(" (") + e.Extension + QStringLiteral(")|") +
                 e.Extension + u'|';
    }
    const QString joined = all.join(u';');
    return filter.chopped(kAllFiles.size()) + QStringLiteral("All media files (") + joined +
           QStringLiteral(")|") + joined + u'|' + types + kAllFiles;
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

void buildVideoFilter() {
    static const FilterEntry kTypes[] = {
        {QStringLiteral("3GPP files"), QStringLiteral("*.3gp;*.3g2")},
        {QStringLiteral("AVI files"), QStringLiteral("*.avi")},
        {QStringLiteral("AviSynth script files"), QStringLiteral("*.avs")},
        {QStringLiteral("DivX video files"), QStringLiteral("*.divx")},
        {QStringLiteral("Flash Video files"), QStringLiteral("*.flv")},
        {QStringLiteral("HD QuickTime files"), QStringLiteral("*.hdmov")},
        {QStringLiteral("Matroska files"), QStringLiteral("*.mkv")},
        {QStringLiteral("Motion-JPEG video files"), QStringLiteral("*.mjpg")},
        {QStringLiteral("MPEG video files"), QStringLiteral("*.mpg;*.m2v;*.mpeg;*.mpv")},
        {QStringLiteral("MPEG-4 files"), QStringLiteral("*.mp4;*.m4v")},
        {QStringLiteral("Nullsoft Video files"), QStringLiteral("*.nsv")},
        {QStringLiteral("NUT files"), QStringLiteral("*.nut")},
        {QStringLiteral("QuickTime files"), QStringLiteral("*.qt;*.mov")},
        {QStringLiteral("RealMedia files"), QStringLiteral("*.rm")},
        {QStringLiteral("Smacker files"), QStringLiteral("*.smk")},
        {QStringLiteral("MPEG-2 Transport Stream files"), QStringLiteral("*.ts")},
        {QStringLiteral("Vorbis files"), QStringLiteral("*.ogm")},
        {QStringLiteral("Windows Media Video files"), QStringLiteral("*.wmv;*.asf")},
    };
    clsFilterList list;
    for (const FilterEntry& type : kTypes)
        list.addType(type.Description, type.Extension);
    // Today's audio files and video containers follow the classic types.
    static const QList<FilterEntry> kMoreTypes = {
        {QStringLiteral("Audio files"), QStringLiteral("*.mp3;*.m4a;*.ogg;*.opus;*.flac;*.wav")},
        {QStringLiteral("WebM files"), QStringLiteral("*.webm")},
        {QStringLiteral("AVCHD files"), QStringLiteral("*.mts;*.m2ts")},
        {QStringLiteral("DVD video files"), QStringLiteral("*.vob")},
        {QStringLiteral("Ogg video files"), QStringLiteral("*.ogv")},
    };
    appState().VideoFileFilter = withMoreTypes(list.fullString(), kMoreTypes);
}
