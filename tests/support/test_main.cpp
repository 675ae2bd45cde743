#include <QApplication>

#include <gtest/gtest.h>

// Every test program runs inside a QApplication on the offscreen platform, so coroutines,
// timers and widgets work as in the program.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
