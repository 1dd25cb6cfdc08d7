/*
 * Lays out small file trees in temporary folders and checks which data folder and encoder
 * findProgramFolders picks in each. A table row gives the files to create, the folder the
 * executable is said to be in and the two expected answers, relative to a fresh root. The
 * installed places are computed from installedDataFolder() and installedEncoder(), so the rows
 * follow what those return.
 */
#include "settings/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString& path) {
    // Opening a file for writing creates the file but not its missing parent folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(ProgramFolders, TheDataAndTheEncoderAreFoundBesideTheProgramOrInTheInstalledPlaces) {
    const QString bin = QStringLiteral("usr/bin/");
    // cleanPath folds ".." steps and drops a trailing slash, so one is added back: the data folder
    // is compared as text that ends in a slash.
    const QString data = QDir::cleanPath(bin + installedDataFolder()) + u'/';
    const QString encoder = QDir::cleanPath(bin + installedEncoder());
    const struct {
        const char* name;
        QStringList files;
        QString executableFolder;
        QString dataFolder;
        QString encoderPath;
    } cases[] = {
        {"the build's program folder",
         {QStringLiteral("program/quorvane.cbin"), QStringLiteral("program/encode")},
         QStringLiteral("program"),
         QStringLiteral("program/"),
         QStringLiteral("program/encode")},
        {"installed",
         {bin + QStringLiteral("quorvane"), data + QStringLiteral("quorvane.cbin"), encoder},
         bin,
         data,
         encoder},
        // Another package's "encode" in the shared bin/ must not be taken for ours.
        {"installed beside a foreign encode",
         {bin + QStringLiteral("encode"), data + QStringLiteral("quorvane.cbin"), encoder},
         bin,
         data,
         encoder},
        {"nothing anywhere: the installed places, for the messages to name",
         {},
         bin,
         data,
         encoder},
    };
    for (const auto& c : cases) {
        // A new root for each case keeps one case's files from being found by the next.
        QTemporaryDir root;
        const QString base = root.path() + u'/';
        for (const QString& file : c.files)
            touch(base + file);
        const ProgramFolders found = findProgramFolders(base + c.executableFolder);
        EXPECT_EQ(found.programFolder, base + c.dataFolder) << c.name;
        EXPECT_EQ(found.encoderPath, base + c.encoderPath) << c.name;
    }
}
