// The window program's help and version, asked for on a machine without a display (a server,
// an ssh session, a package check): printed, not an abort for want of a platform plugin.
#include <QProcess>
#include <QProcessEnvironment>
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
