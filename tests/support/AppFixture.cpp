#include "support/AppFixture.h"

#include "presets/LoadedPresets.h"

#include <QDir>

void AppFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    resetAppState();
    resetLoadedPresets();
    AppState& s = appState();
    s.appFolder = QStringLiteral(QUORVANE_PROGRAM_DIR "/");
    s.encoderPath = s.appFolder + QStringLiteral("encode");
    s.dataFolder = m_dir.filePath(QStringLiteral("data"));
    s.configFilePath = s.dataFolder + QStringLiteral("/config.ini");
    s.tempFolder = s.dataFolder + QStringLiteral("/temp/");
    s.outputFolder = m_dir.filePath(QStringLiteral("out"));
    QDir().mkpath(s.tempFolder);
    QDir().mkpath(s.outputFolder);
}

void AppFixture::TearDown() {
    resetAppState();
    resetLoadedPresets();
}
