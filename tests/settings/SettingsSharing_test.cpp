// A command-line batch and an open window on one config folder, as real processes: each saves
// only the settings it changed, so neither undoes the other's last change.
#include "app/Configuration.h"
#include "base/IniDocument.h"
#include "support/AppFixture.h"
#include "support/CliProgramFolder.h"
#include "support/FakeEncoder.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class SharedSettings : public AppFixture {
  protected:
    void TearDown() override {
        fakeEncoder::clearScripts(m_app.probes);
        AppFixture::TearDown();
    }
};

QString stored(const QString& file, const char* section, const char* key) {
    return IniDocument::load(file)
        .value(QString::fromLatin1(section), QString::fromLatin1(key))
        .value_or(QStringLiteral("missing"));
}

} // namespace

TEST_F(SharedSettings, ACommandLineBatchAndAnOpenWindowKeepEachOthersChanges) {
    const CliProgramFolder program(path(QStringLiteral("program")),
                                   CliProgramFolder::Encoder::StandIn);
    // This process plays the open window: it has read the settings the command line reads too.
    Settings& s = m_app.settings;
    m_app.folders.userFolder = TestHome::configHome() + QStringLiteral("/Quorvane");
    s.setFilePath(m_app.folders.userFolder + QStringLiteral("/config.ini"));
    ASSERT_TRUE(QDir().mkpath(m_app.folders.userFolder));
    QFile::remove(s.filePath());
    Configuration::loadSettings(s);
    ASSERT_EQ(stored(s.filePath(), "GUI", "RunCount"), QStringLiteral("0"));

    // The batch reads the settings, then waits inside its probe until the window has saved.
    const QString probing = path(QStringLiteral("probing"));
    const QString go = path(QStringLiteral("go"));
    fakeEncoder::setProbeScript(
        m_app.probes,
        {QStringLiteral("mark"), probing, QStringLiteral("await-file"), go, QStringLiteral("out"),
         QStringLiteral("  Duration: 00:00:10.00, start: 0.0\\n  Stream #0:0: Video: h264, "
                        "yuv420p, 160x120\\n")});
    fakeEncoder::setConvertScript({QStringLiteral("touch-output")});
    const QString clip = path(QStringLiteral("a.avi"));
    QFile(clip).open(QIODevice::WriteOnly);
    QProcess cli;
    cli.start(program.cli(), {QStringLiteral("--destination"), QStringLiteral("Test Player"),
                              QStringLiteral("--preset"), QStringLiteral("Small"),
                              QStringLiteral("--output"), path(QStringLiteral("out")), clip});
    ASSERT_TRUE(cli.waitForStarted());
    const QDeadlineTimer patience(60000);
    while (!QFileInfo::exists(probing) && !patience.hasExpired() &&
           cli.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(probing)) << cli.readAllStandardError().toStdString();

    // The window's settings dialog is confirmed while the batch runs.
    s.setWhenDoneIndex(3);
    ASSERT_TRUE(Configuration::saveSettings(s));
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    // The batch counted itself and left the window's change alone.
    EXPECT_EQ(stored(s.filePath(), "GUI", "RunCount"), QStringLiteral("1"));
    EXPECT_EQ(stored(s.filePath(), "Settings", "Done"), QStringLiteral("3"));

    // The window closes after the batch: its save keeps the batch's count.
    s.setOutputFolder(path(QStringLiteral("picked")));
    ASSERT_TRUE(Configuration::saveSettings(s));
    EXPECT_EQ(stored(s.filePath(), "GUI", "RunCount"), QStringLiteral("1"));
    EXPECT_EQ(stored(s.filePath(), "Settings", "Done"), QStringLiteral("3"));
    EXPECT_EQ(stored(s.filePath(), "GUI", "Output"), path(QStringLiteral("picked")));
}
