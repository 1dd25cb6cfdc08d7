#include "app/Translations.h"
#include "support/TestHome.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    TestHome home;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    // As the programs do: texts that count something read "1 file", "2 files".
    installEnglishPlurals();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
