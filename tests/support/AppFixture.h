#pragma once

#include "settings/AppState.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Fresh global state for each test: the program folder is the built one, and the data,
// temp and output folders live in a temporary folder of the test's own.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};
