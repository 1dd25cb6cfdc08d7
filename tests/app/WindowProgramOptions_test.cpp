// The window program's help and version, asked for on a machine without a display (a server,
// an ssh session, a package check): printed, not an abort for want of a platform plugin.
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WindowProgramOptions, HelpAndVersionNeedNoDisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    const struct {
        const char* option;
        const char* says;
    } cases[] = {
        {"--help", "[FILE...]"},
        {"-h", "--version"},
        {"--version", "quorvane " QUORVANE_VERSION "\n"},
        {"-v", "quorvane " QUORVANE_VERSION "\n"},
    };
    for (const auto& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUORVANE_PROGRAM_DIR "/quorvane"),
                      {QString::fromLatin1(c.option)});
        ASSERT_TRUE(program.waitForFinished(60000)) << c.option;
        const QByteArray err = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.option << err.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << c.option << err.toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().contains(c.says)) << c.option;
    }
}

// Globbed names handed to the window program stay files, whatever they look like: the toolkit
// would take these as its own options, even after "--", and abort or load a library.
TEST(WindowProgramOptions, FilesNamedLikeToolkitOptionsAreFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString work = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/plugins")));
    const QStringList names = {QStringLiteral("-platform"), QStringLiteral("-platformpluginpath"),
                               QStringLiteral("plugins"), QStringLiteral("-reverse")};
    for (const QString& name : names) {
        if (name == QStringLiteral("plugins"))
            continue;
        QFile file(work + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        environment.insert(QString::fromLatin1(variable),
                           dir.filePath(QString::fromLatin1(variable).toLower()));
    const QString config = dir.filePath(QStringLiteral("xdg_config_home"));

    for (const bool endOfOptions : {true, false}) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(work);
        program.start(QStringLiteral(QUORVANE_PROGRAM_DIR "/quorvane"),
                      (endOfOptions ? QStringList{QStringLiteral("--")} : QStringList{}) +
                          QStringList{QStringLiteral("plugins")} + names);
        ASSERT_TRUE(program.waitForStarted());
        // Running with its settings written: it got as far as its window.
        const QDeadlineTimer patience(120000);
        auto settingsWritten = [&config] {
            QDirIterator found(config, {QStringLiteral("config.ini")}, QDir::Files,
                               QDirIterator::Subdirectories);
            return found.hasNext();
        };
        while (!settingsWritten() && program.state() == QProcess::Running && !patience.hasExpired())
            program.waitForFinished(100);
        EXPECT_EQ(program.state(), QProcess::Running)
            << endOfOptions << program.readAllStandardError().toStdString();
        EXPECT_TRUE(settingsWritten()) << endOfOptions;
        program.kill();
        program.waitForFinished();
        QDir(config).removeRecursively();
    }
}
