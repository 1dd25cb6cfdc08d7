#pragma once

#include "app/AppContext.h"
#include "engine/Conversion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Fills app as start-up would for a test: the program folder is the built one, and the user's
// folder (settings file, saved presets, temp) and the output folder lie in root.
void useTestFolders(AppContext& app, const QString& root);

// A run's context of its own for each test (useTestFolders in a temporary folder).
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // What the test's probes run with: the context's, with m_probeTimeLimit.
    ProbeSettings probeSettings();
    VideoInfoPtr probeFile(const QString& file);

    QTemporaryDir m_dir;
    AppContext m_app;
    std::chrono::milliseconds m_probeTimeLimit = kDefaultProbeTimeLimit;
};
