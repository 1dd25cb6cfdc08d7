/*
 * Keeps an INI file as a list of lines and edits single lines in place, so comments, order and
 * unknown entries survive a load and save. Look-ups scan the lines afresh through findSection and
 * splitEntry, with no index to keep in step. Values pass through storedText on the way in and
 * valueOf on the way out; the two must stay inverse to each other.
 */
#include "base/IniDocument.h"

#include "base/RegularFile.h"
#include "base/VisibleText.h"

#include <QSaveFile>

namespace {

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && (text.at(first) == u' ' || text.at(first) == u'\t'))
        ++first;
    while (last > first && (text.at(last - 1) == u' ' || text.at(last - 1) == u'\t'))
        --last;
    return text.mid(first, last - first);
}

// A value that a line could not hold as it is: a line break in it would start another entry
// (another key, or a section), blanks around it would be lost, and other control characters
// are no text. Such a value is written quoted, with C escapes inside.
bool needsQuotes(const QString& value) {
    if (value.isEmpty())
        return false;
    const QChar first = value.front();
    const QChar last = value.back();
    if (first == u' ' || first == u'\t' || last == u' ' || last == u'\t')
        return true;
    // A value that has its own quotes needs another pair, or valueOf would strip them on reading.
    if (value.size() >= 2 && first == u'"' && last == u'"')
        return true;
    return VisibleText::shown(value) != value;
}

QString storedText(const QString& value) {
    if (!needsQuotes(value))
        return value;
    return u'"' + VisibleText::escaped(value, true) + u'"';
}

QString valueOf(const QString& stored) {
    // The size test keeps a lone quote from counting as both ends. Quoted text that cannot be
    // unescaped is returned as stored, quotes included.
    if (stored.size() >= 2 && stored.startsWith(u'"') && stored.endsWith(u'"'))
        if (const auto value = VisibleText::unescaped(stored.mid(1, stored.size() - 2)))
            return *value;
    return stored;
}

} // namespace

IniDocument IniDocument::load(const QString& path) {
    IniDocument doc;
    const Result<QByteArray> bytes = RegularFile::read(path, RegularFile::kSmallFileLimit);
    if (!bytes)
        return doc;
    QString text = QString::fromUtf8(*bytes);
    // Keeps a carriage return from ending up in the last value of a line; save then writes plain
    // line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    doc.m_lines = text.split(u'\n');
    if (!doc.m_lines.isEmpty() && doc.m_lines.last().isEmpty())
        doc.m_lines.removeLast(); // the final line break ends the last line, it adds none
    return doc;
}

std::optional<QString> IniDocument::sectionName(const QString& line) {
    const QString t = trimBlanks(line);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    // In "[GUI]" the bracket closes at 4, so three characters from 1 give "GUI". Text after the
    // bracket is ignored.
    return trimBlanks(t.mid(1, close - 1));
}

bool IniDocument::splitEntry(const QString& line, QString* key, QString* value) {
    // Only the first '=' separates, so "a=b=c" is key a with value "b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = trimBlanks(line.left(eq));
    *value = trimBlanks(line.mid(eq + 1));
    return !key->isEmpty() && !key->startsWith(u';');
}

// Finds the first section of that name; a later one with the same name is not reached. The section
// runs to the next header or the end of the file.
std::optional<IniDocument::Section> IniDocument::findSection(const QString& section) const {
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines.at(i));
        if (!name || name->compare(section, Qt::CaseInsensitive) != 0)
            continue;
        Section s;
        s.header = i;
        s.end = i + 1;
        while (s.end < m_lines.size() && !sectionName(m_lines.at(s.end)))
            ++s.end;
        return s;
    }
    return std::nullopt;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    const auto s = findSection(section);
    if (!s)
        return std::nullopt;
    QString k;
    QString v;
    for (qsizetype i = s->header + 1; i < s->end; ++i)
        if (splitEntry(m_lines.at(i), &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0)
            return valueOf(v);
    return std::nullopt;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const QString entry = key + u'=' + storedText(value);
    const auto s = findSection(section);
    if (!s) {
        m_lines.append(u'[' + section + u']');
        m_lines.append(entry);
        return;
    }
    QString k;
    QString v;
    qsizetype lastEntry = s->header;
    for (qsizetype i = s->header + 1; i < s->end; ++i) {
        if (!splitEntry(m_lines.at(i), &k, &v))
            continue;
        if (k.compare(key, Qt::CaseInsensitive) == 0) {
            // The whole line is replaced, so the key takes the caller's letter case.
            m_lines[i] = entry;
            return;
        }
        lastEntry = i;
    }
    m_lines.insert(lastEntry + 1, entry);
}

bool IniDocument::save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : m_lines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    // A failed write is remembered by QSaveFile and makes commit return false, leaving the old
    // file in place.
    file.write(bytes);
    return file.commit();
}
