#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

// The files for the desktop, the manual pages and the zsh completion pass their own checkers.
// A checker that is not installed skips its test (the test package list installs them).
namespace {

QString shared(const char* file) {
    return QStringLiteral(QUORVANE_SOURCE_DIR "/data/share/") + QLatin1String(file);
}

void check(const char* tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    if (program.isEmpty())
        GTEST_SKIP() << tool << " is not installed";
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(120000)) << tool;
    const QByteArray out = process.readAllStandardOutput() + process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << tool;
    EXPECT_EQ(process.exitCode(), 0) << tool << ": " << out.toStdString();
}

} // namespace

TEST(DesktopFiles, TheDesktopEntryIsValid) {
    check("desktop-file-validate", {shared("applications/org.quorvane.Quorvane.desktop")});
}

TEST(DesktopFiles, TheMetainfoIsValid) {
    check("appstreamcli", {QStringLiteral("validate"), QStringLiteral("--no-net"),
                           shared("metainfo/org.quorvane.Quorvane.metainfo.xml")});
}

TEST(DesktopFiles, TheManualPagesFormatWithoutWarnings) {
    // -ww turns every warning on; groff still ends with 0 after a warning, so none may be shown.
    for (const char* page : {"man/man1/quorvane.1", "man/man1/quorvane-cli.1"}) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("groff"));
        if (program.isEmpty())
            GTEST_SKIP() << "groff is not installed";
        QProcess groff;
        groff.start(program, {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"),
                              shared(page)});
        ASSERT_TRUE(groff.waitForFinished(60000)) << page;
        EXPECT_EQ(groff.exitCode(), 0) << page;
        EXPECT_EQ(groff.readAllStandardError(), QByteArray()) << page;
    }
}

TEST(DesktopFiles, TheZshCompletionParses) {
    check("zsh", {QStringLiteral("-n"), shared("zsh/vendor-completions/_quorvane-cli")});
}
