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
    appState().VideoFileFilter = list.fullString();
}
