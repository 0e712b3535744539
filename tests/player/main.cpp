#include <QGuiApplication>
#include <gtest/gtest.h>

// Every test runs with a GUI application on the offscreen platform, as the headless app does.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
