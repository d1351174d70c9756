#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

// Every test binary runs inside one offscreen application, with the "C" locale.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}
