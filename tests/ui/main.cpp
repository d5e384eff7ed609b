// The windows need a QApplication; every test runs on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nk::qt::setUpJapaneseUi(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
