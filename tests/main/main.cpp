#include <QGuiApplication>
#include <gtest/gtest.h>

// The front ends' tests run with a GUI application on the offscreen platform, as headless runs do.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
