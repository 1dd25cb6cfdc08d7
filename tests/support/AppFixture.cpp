/*
 * Points an AppContext at the built program folder and keeps settings, temporary files and output
 * in the test's own folder. SetUp does this before the test body runs; probes then use the
 * context's settings with the fixture's time limit, read at each call so a test may change it
 * beforehand.
 */
#include "support/AppFixture.h"

#include <QDir>

void useTestFolders(AppContext& app, const QString& root) {
    ProgramFolders& folders = app.folders;
    folders.programFolder = QStringLiteral(QUORVANE_PROGRAM_DIR "/");
    folders.encoderPath = folders.programFolder + QStringLiteral("encode");
    folders.userFolder = root + QStringLiteral("/data");
    folders.tempFolder = folders.userFolder + QStringLiteral("/temp/");
    app.settings.setFilePath(folders.userFolder + QStringLiteral("/config.ini"));
    app.settings.setOutputFolder(root + QStringLiteral("/out"));
    // Creates the data folder above it as well, where config.ini belongs.
    QDir().mkpath(folders.tempFolder);
    QDir().mkpath(app.settings.outputFolder());
}

void AppFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    useTestFolders(m_app, m_dir.path());
}

ProbeSettings AppFixture::probeSettings() {
    ProbeSettings settings = m_app.probeSettings();
    settings.timeLimit = m_probeTimeLimit;
    return settings;
}

VideoInfoPtr AppFixture::probeFile(const QString& file) {
    return Probe::getVideoInfo(file, probeSettings());
}
