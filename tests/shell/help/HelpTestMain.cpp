// Main of the help tests: the offscreen platform unless the caller chose one
// (QT_QPA_PLATFORM=xcb with a DISPLAY shows the windows on a real screen).
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
