/*
 * Checks reading single values from an INI file: trimming, case, defaults and the length limit.
 * Each test writes its text into a temporary folder and passes that path to readProfileString, so
 * the folder object has to live until the last read.
 */
#include "settings/IniValue.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using IniValue::readProfileString;

namespace {

// The file is flushed and closed when it goes out of scope, before the caller reads it. A second
// call with the same folder replaces the text.
QString writeText(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("test.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

} // namespace

TEST(ProfileRead, GivesValuesDefaultsAndEmptyTextAsTheClassicRoutines) {
    QTemporaryDir dir;
    // Mixes both line endings, so a carriage return must not end up in a value.
    const QString file = writeText(dir, "[GUI]\r\nOutput=  /videos  \r\nEmpty=\r\n"
                                        "[Settings]\nProcess=3\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"GUI", "Output", "/videos"},  // surrounding blanks are not part of the value
        {"gui", "OUTPUT", "/videos"},  // names match regardless of case
        {"GUI", "Empty", ""},          // present but empty: empty text, not the default
        {"GUI", "Missing", "dflt"},    // missing key: the default
        {"Nowhere", "Output", "dflt"}, // missing section: the default
        {"Settings", "Process", "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readProfileString(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                    QStringLiteral("dflt"), file),
                  QString::fromLatin1(c.expected))
            << c.section << "/" << c.key;
    // A file that does not exist gives the default too.
    EXPECT_EQ(readProfileString(QStringLiteral("GUI"), QStringLiteral("Output"),
                                QStringLiteral("d"), dir.filePath(QStringLiteral("none.ini"))),
              QStringLiteral("d"));
}

TEST(ProfileRead, CutsLongValuesTo2047Characters) {
    QTemporaryDir dir;
    const QString file = writeText(dir, "[A]\nk=" + QByteArray(3000, 'x') + "\n");
    // The default is empty, so a key that was not found would give 0 and not pass as a cut value.
    EXPECT_EQ(readProfileString(QStringLiteral("A"), QStringLiteral("k"), {}, file).size(), 2047);
}
