#pragma once

#include "mainwindow/gui/MainWindow.h"

#include <QTest>

// Lets window events run until the main window has checked every added file.
inline bool waitForCheck(const MainWindow& main) {
    return QTest::qWaitFor([&main] { return !main.isCheckingFiles(); }, 120000);
}
