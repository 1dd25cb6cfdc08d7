#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A small INI file model in the manner of the classic private-profile routines: section and
// key names match regardless of letter case, values lose their surrounding blanks, and every
// line that is not written stays as it was, in place. A value that one line could not hold as
// it is (line breaks or other control characters, blanks around it) is written in double
// quotes with C escapes, and read back exactly. Only a regular file is read.
class IniDocument {
  public:
    // Reads the file; a missing or unreadable file gives an empty document.
    static IniDocument load(const QString& path);

    // The value of key in section, or nothing when the section or the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets key in section, adding the section at the end or the key after the section's last
    // entry when they are missing.
    void setValue(const QString& section, const QString& key, const QString& value);

    // Writes the whole text to a new file and renames it over the old one.
    bool save(const QString& path) const;

    const QStringList& lines() const { return m_lines; }

  private:
    struct Section {
        qsizetype header = -1; // line of "[name]"
        qsizetype end = 0;     // one past the section's last line
    };
    std::optional<Section> findSection(const QString& section) const;
    static std::optional<QString> sectionName(const QString& line);
    static bool splitEntry(const QString& line, QString* key, QString* value);

    QStringList m_lines;
};
