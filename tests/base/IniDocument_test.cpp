/*
 * Checks that IniDocument can set one value and save without disturbing the rest of the file. Each
 * change goes through a full load, set and save, and the test then compares the file's exact
 * bytes.
 */
#include "base/IniDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readText(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void setAndSave(const QString& section, const QString& key, const QString& value,
                const QString& file) {
    // In the first call no file exists yet; loading must still give a document that can be filled
    // and saved.
    IniDocument doc = IniDocument::load(file);
    doc.setValue(section, key, value);
    ASSERT_TRUE(doc.save(file));
}

} // namespace

TEST(IniWrite, CreatesFileSectionAndKeyAndKeepsUnknownLinesInPlace) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.ini"));
    setAndSave(QStringLiteral("GUI"), QStringLiteral("Output"), QStringLiteral("/a"), file);
    EXPECT_EQ(readText(file), QByteArray("[GUI]\nOutput=/a\n"));

    const QString kept = dir.filePath(QStringLiteral("kept.ini"));
    {
        // The inner block closes the file before setAndSave loads it.
        QFile out(kept);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("; comment\n[gui]\nMine=1\noutput=/old\n\n[Other]\nx=y\n");
    }
    // Section and key are found whatever their case. The line stays in its place but takes the
    // caller's spelling, Output, while the header remains [gui].
    setAndSave(QStringLiteral("GUI"), QStringLiteral("Output"), QStringLiteral("/new"), kept);
    // A new key goes after the last key of its section, before the blank line that parts it from
    // [Other].
    setAndSave(QStringLiteral("GUI"), QStringLiteral("DestIndex"), QStringLiteral("2"), kept);
    // A section not found is added at the end of the file.
    setAndSave(QStringLiteral("Settings"), QStringLiteral("Done"), QStringLiteral("0"), kept);
    EXPECT_EQ(readText(kept), QByteArray("; comment\n[gui]\nMine=1\nOutput=/new\nDestIndex=2\n\n"
                                         "[Other]\nx=y\n[Settings]\nDone=0\n"));
}
