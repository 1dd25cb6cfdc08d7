/*
 * Runs the build's install step into an empty temporary prefix, then uses the installed copy the
 * way a user would. It first checks which files are there, which may be executed and which must be
 * absent, and then starts the installed programs from the prefix and compares their exit codes and
 * output. Each program, the install step included, goes through one helper that waits for it and
 * hands back its exit code and both output streams. The steps build on each other: the later ones
 * mean something only once the install has succeeded.
 */
#include "settings/IniValue.h"
#include "support/Clips.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An exit code of -1 stands for a program that gave no usable one: it ran too long, crashed or
// could not be started. The checks compare with 0, so such a run fails them without a separate
// flag.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends or four minutes have passed. After a timeout the texts stay empty,
// even if the program had already written something.
Outcome run(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets the graphical program start on a machine without a display. The
    // rest of the environment is passed on as it is.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Outcome result;
    if (!process.waitForFinished(240000)) {
        // The second wait collects the killed process, so that the QProcess is not destroyed while
        // its program is still running.
        process.kill();
        process.waitForFinished();
        return result;
    }
    // After a crash QProcess's exitCode() is not meaningful, so the exit status has to be asked
    // first.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

// `cmake --install` of this build into a fresh prefix: the programs run from there and find
// their data in share/quorvane/ and the encoder in libexec/quorvane/.
TEST(Installed, ACopyInstalledIntoAPrefixFindsItsDataAndEncoder) {
    // The folder is removed when this object goes out of scope, so it has to outlive every program
    // started from the prefix.
    QTemporaryDir root;
    const QString prefix = root.filePath(QStringLiteral("prefix"));
    const Outcome install = run(QStringLiteral(QUORVANE_CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(QUORVANE_BINARY_DIR),
                                 QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();

    const char* const present[] = {
        "bin/quorvane",
        "bin/quorvane-cli",
        "libexec/quorvane/encode",
        "libexec/quorvane/probe",
        "share/quorvane/quorvane.cbin",
        "share/quorvane/Profiles/web-mp4.xml",
        "share/quorvane/style.qss",
        "share/quorvane/help.html",
        "share/quorvane/icons/quorvane.png",
        "share/quorvane/translations/quorvane.ts",
        "share/quorvane/translations/quorvane_de.qm",
        "share/applications/org.quorvane.Quorvane.desktop",
        "share/metainfo/org.quorvane.Quorvane.metainfo.xml",
        "share/icons/hicolor/scalable/apps/org.quorvane.Quorvane.svg",
        "share/icons/hicolor/16x16/apps/org.quorvane.Quorvane.png",
        "share/icons/hicolor/256x256/apps/org.quorvane.Quorvane.png",
        "share/man/man1/quorvane.1.gz",
        "share/man/man1/quorvane-cli.1.gz",
        "share/doc/quorvane/copyright",
        "share/doc/quorvane/changelog.gz",
        "share/bash-completion/completions/quorvane-cli",
        "share/zsh/vendor-completions/_quorvane-cli",
        "lib/systemd/user/quorvane-watch@.service",
    };
    // EXPECT rather than ASSERT, so one run names every missing file instead of only the first.
    for (const char* file : present)
        EXPECT_TRUE(QFileInfo(prefix + u'/' + QLatin1String(file)).isFile()) << file;
    for (const char* program :
         {"bin/quorvane", "bin/quorvane-cli", "libexec/quorvane/encode", "libexec/quorvane/probe"})
        EXPECT_TRUE(QFileInfo(prefix + u'/' + QLatin1String(program)).isExecutable()) << program;
    // The private encoder stays out of PATH; the system's folders stay out of the data.
    for (const char* file :
         {"bin/encode", "bin/probe", "share/quorvane/share", "share/quorvane/encode",
          "share/quorvane/translations/quorvane_de.ts", "share/systemd"})
        EXPECT_FALSE(QFileInfo::exists(prefix + u'/' + QLatin1String(file))) << file;

    const QString cli = prefix + QStringLiteral("/bin/quorvane-cli");
    const Outcome version = run(cli, {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("quorvane-cli " QUORVANE_VERSION "\n"));

    // Every destination of the shipped product information file, each with its presets.
    const Outcome list = run(cli, {QStringLiteral("--list")});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    // A set, because a destination that starts several lines must count once, and the order of the
    // lines does not matter. The destination is the text before the first tab.
    QSet<QString> listed;
    for (const QString& line : list.out.split(u'\n', Qt::SkipEmptyParts))
        listed.insert(line.section(u'\t', 0, 0));
    // The expected names are read from the installed file itself, a comma-separated value, so a
    // destination added there needs no change here.
    const QStringList shipped =
        IniValue::readProfileString(QStringLiteral("Profile"), QStringLiteral("Name"), QString(),
                                      prefix + QStringLiteral("/share/quorvane/quorvane.cbin"))
            .split(u',');
    EXPECT_EQ(listed, QSet<QString>(shipped.begin(), shipped.end())) << list.out.toStdString();

    // The probe asks the probe worker in libexec/.
    const QString clip = clips::sharedClip();
    ASSERT_FALSE(clip.isEmpty());
    const Outcome probe = run(cli, {QStringLiteral("--probe"), clip});
    EXPECT_EQ(probe.exitCode, 0) << probe.out.toStdString() << probe.err.toStdString();
    // Only the end of the line is compared: the fields 160, 120 and OK. What comes before them may
    // vary.
    EXPECT_TRUE(probe.out.endsWith(QStringLiteral("\t160\t120\tOK\n"))) << probe.out.toStdString();

    const QString gui = prefix + QStringLiteral("/bin/quorvane");
    const Outcome guiVersion = run(gui, {QStringLiteral("--version")});
    EXPECT_EQ(guiVersion.exitCode, 0) << guiVersion.err.toStdString();
    EXPECT_EQ(guiVersion.out, QStringLiteral("quorvane " QUORVANE_VERSION "\n"));
    // The toolkit never sees the arguments, so its options are neither offered nor taken.
    const Outcome help = run(gui, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("[FILE...]"))) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains(QStringLiteral("-platform"))) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains(QStringLiteral("--help-all"))) << help.out.toStdString();
}
