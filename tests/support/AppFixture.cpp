#include "support/AppFixture.h"

#include "presets/LoadedPresets.h"

#include <QDir>

void AppFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    resetAppState();
    resetLoadedPresets();
    AppState& s = appState();
    s.AppFolder = QStringLiteral(QUORVANE_PROGRAM_DIR "/");
    s.EncoderPath = s.AppFolder + QStringLiteral("encode");
    s.DataFolder = m_dir.filePath(QStringLiteral("data"));
    s.ConfigFilePath = s.DataFolder + QStringLiteral("/config.ini");
    s.TempFolder = s.DataFolder + QStringLiteral("/temp/");
    s.OutputFolder = m_dir.filePath(QStringLiteral("out"));
    QDir().mkpath(s.TempFolder);
    QDir().mkpath(s.OutputFolder);
}

void AppFixture::TearDown() {
    resetAppState();
    resetLoadedPresets();
}
