#include "app/Translations.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    TestHome home;
    QCoreApplication application(argc, argv);
    // As the programs do: texts that count something read "1 file", "2 files".
    installEnglishPlurals();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
